// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 規格による板厚's part of a case file: the code, the choices, the units and every box as typed
// (the design temperature and the source of the allowable included), read from and written to
// the file's "inputs" object.
#include "common/case_file.h"
#include "thickness/code_thickness.h"

#include <string>

struct CodeCaseInputs {
    CodeEntry entry;
    std::string temperature;     // the design temperature as typed
    std::string allowableSource; // the source of the allowable, as typed or filled from the table
};

nlohmann::json CodeInputsJson(const CodeCaseInputs& inputs);
// The inputs of a 規格による板厚 case file; throws CaseFileError naming the field.
CodeCaseInputs ReadCodeInputs(const CaseFile& file);

// The results as one line, for the record: "t = 4.882812 mm, 腐れ代込み = 4.882812 mm, ...".
std::string CodeResultLine(const CodeResult& result);
