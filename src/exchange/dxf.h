// DXF export (release 12, code page 1250, millimetres) of drawings of the
// drawing model, stacked one below the other by vertical offsets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrok {

class TCrtez;

// DXF form of a markup text (UTF-8): the symbols DXF can show become %%c, %%d,
// words or operators, the others vanish; sub/superscript braces stay. A
// percent sign of the text is written "%%%" (one percent sign to a reader),
// so that no text can make a control code of its own.
std::string MarkupToDxf(std::string_view markup);

// The whole file in memory, exactly the bytes that are written (code page
// 1250, CR LF). Offset i is added to every y of drawing i; a missing offset
// counts as 0.
std::string DxfText(const std::vector<const TCrtez*>& drawings, const std::vector<double>& offsetsY);

// Writes the file, replacing `fileName` in one step. On failure returns false
// with a message naming the file; an earlier file of that name stays as it was.
bool ExportDxf(const std::string& fileName, const std::vector<const TCrtez*>& drawings,
               const std::vector<double>& offsetsY, std::string& error);

// The drawing export of the program: the reinforcement drawing unchanged and
// the strut-and-tie model below it, moved down by the height of the
// reinforcement drawing plus 1000 mm.
std::vector<double> SheetOffsets(const TCrtez& reinforcement);
std::string SheetsDxfText(const TCrtez& reinforcement, const TCrtez& model);
bool WriteDxfFile(const std::string& fileName, const TCrtez& reinforcement, const TCrtez& model,
                  std::string& error);

}  // namespace kavrok
