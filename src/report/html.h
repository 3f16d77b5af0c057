// HTML writer of a document (document.h): one self-contained HTML page for
// printing, UTF-8, with its own style sheet and the sheets as inline SVG.
//
// Every text is escaped (& < > " ' as references; a control character or a
// noncharacter, which HTML does not allow, becomes U+FFFD). Each page section
// is a <section class="sheet-page">, "landscape" added for a turned one; the
// title is <h1>, chapters <h2> and their parts <h3>; a table's header rows
// are <th scope="col"> cells in its <thead>; a picture is a <figure> with its
// caption as <figcaption>. Printed, every page carries the RTF report's
// footer line, "<footer> - str. N" at its bottom right (an @page margin box);
// the text before the number is also the body's data-footer attribute, for a
// page that styles the body with its own sheet. The page carries no script and no style attribute,
// so that a page with a strict Content-Security-Policy can take over its
// <body> and style it with its own style sheet.
#pragma once

#include <string>
#include <string_view>

#include "report/document.h"

namespace kavrok {

// A text as HTML: its characters escaped, sub- and superscripts in <sub> and
// <sup>.
std::string HtmlText(const TText& text);

// The footer line of a page before its number: "<footer> - str. ".
std::string FooterLead(const TDocument& doc);

// The whole document as an HTML page.
std::string HtmlDocument(const TDocument& doc);

}  // namespace kavrok
