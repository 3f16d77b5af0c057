// The help page (F1 in the window, "Pomoć" on the web page) and the text of
// "O programu": one text for the window and the page.
#pragma once

#include <string>
#include <string_view>

namespace kavrok {

// The help page as a whole HTML document (UTF-8). Its one picture is named
// "kavrok:model.png": the strut-and-tie model of the design on screen, which
// the window and the page put in its place.
std::string_view HelpPageHtml();

// The picture the help page names.
inline constexpr std::string_view kHelpModelPicture = "kavrok:model.png";

// "O programu" as an HTML fragment (UTF-8), naming the program's version.
std::string AboutHtml(std::string_view version);

}  // namespace kavrok
