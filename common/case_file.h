// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A case file (.tesvali): the inputs of one calculation put down so that they can be opened
// again, as UTF-8 JSON (docs/case-file.md, docs/case-file.schema.json). This is its one reader
// and writer, for the windows and tesvali-calc alike. The envelope is read here: the format
// version, the calculator, the answers given to the run's questions, the title block and the
// record of the result as it was shown; each calculator reads and writes its own "inputs"
// object (stress/stress_case_file.h, thickness/thickness_case_file.h) through CaseReader, so
// that every complaint names the field it is about.
#include "common/dialogue.h"
#include "common/units.h"
#include "profile/stress_profile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The version this program writes; it reads every version up to it.
inline constexpr int kCaseFileVersion = 1;
// The value of "format", which tells a case file from any other JSON.
inline constexpr char kCaseFileFormat[] = "tesvali-case";
// The file name suffix, without the dot.
inline constexpr char kCaseFileSuffix[] = "tesvali";

// What is wrong with a file, in words for the user: "項目 inputs.p2.unit がありません".
class CaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The calculators a case belongs to, as "calculator" names them.
inline constexpr char kStressCalculator[] = "stress";
inline constexpr char kThicknessCalculator[] = "thickness";
inline constexpr char kCodeThicknessCalculator[] = "code-thickness"; // 規格による板厚

// One question the run asked, with the answer the user gave.
struct CaseAnswer {
    std::string question; // the prompt, as the message box showed it
    bool yes = true;

    bool operator==(const CaseAnswer&) const = default;
};

// The title block of the calculation sheet, as the user typed it; every field may be empty.
struct CaseTitleBlock {
    std::string subject;                // 件名
    std::string equipment;              // 機器名称・機器番号
    std::string drawing;                // 図番
    std::string document;               // 文書番号
    std::string revision;               // 改訂
    std::string preparedBy, preparedOn; // 作成: name and date
    std::string checkedBy, checkedOn;   // 照査
    std::string approvedBy, approvedOn; // 承認

    bool operator==(const CaseTitleBlock&) const = default;
};

// The design conditions the user typed for the sheet's 判定; every field may be empty.
struct CaseDesign {
    std::string material;    // 材料
    std::string temperature; // 設計温度, as typed with its unit ("200 ℃")
    std::string allowable;   // 許容応力, a number as typed, in allowableUnit
    PressureUnit allowableUnit = PressureUnit::NPerMm2;
    std::string allowableSource; // its source ("JIS B 8265 附属書 E 表 E.1")
    std::string jointEfficiency; // 継手効率, as typed
    // The axial assumption of the sheet's 応力分布 (table and plot) of a thick cylinder.
    AxialEnds axialEnds = AxialEnds::Open;

    bool operator==(const CaseDesign&) const = default;
};

// For the record: what the window showed when the case was saved. Opening compares it with what
// the run gives now; it never feeds the calculation.
struct CaseRecord {
    std::string result;  // the result as one line ("σt = -19.25926 N/mm^2"); empty: none shown
    std::string program; // "Tesvali v0.0.1"
    std::string saved;   // the local time of saving, ISO 8601 ("2026-12-25T12:27:06")

    bool operator==(const CaseRecord&) const = default;
};

struct CaseFile {
    int version = kCaseFileVersion;
    std::string calculator; // kStressCalculator or kThicknessCalculator
    nlohmann::json inputs;  // the calculator's own object
    std::vector<CaseAnswer> answers;
    CaseTitleBlock titleBlock;
    CaseDesign design;
    CaseRecord record;
};

// The program that writes the file, for the record: "Tesvali v0.0.1".
std::string CaseProgram();
// A moment of the local clock as the record writes it: "2026-12-25T12:27:06".
std::string CaseTimeText(int year, int month, int day, int hour, int minute, int second);

// A saved calculation sheet (PDF) carries its case file in its XMP metadata, as the text of one
// element of this namespace; the element as the sheet writes it, with the case file escaped.
inline constexpr char kCaseXmpNamespace[] = "https://tesvali.org/ns/case/1.0/";
inline constexpr char kCaseXmpPrefix[] = "tesvali";
std::string CaseXmpElement(const std::string& caseFile);
// The case file inside a sheet's bytes; throws CaseFileError when there is none.
std::string CaseFileOfSheet(std::string_view pdf);

// The file's bytes to a case file; throws CaseFileError. The inputs are left to the calculator.
// A calculation sheet (PDF) is read through the case file it carries.
CaseFile ReadCaseFile(std::string_view bytes);
// A case file as its bytes: UTF-8 JSON, two-space indent, a final line break.
std::string WriteCaseFile(const CaseFile& file);

// Reads one JSON object field by field, naming each field by its path from the top of the file
// when it is missing or of the wrong type.
class CaseReader {
public:
    CaseReader(const nlohmann::json& object, std::string path);

    CaseReader Object(std::string_view key) const;
    std::string Text(std::string_view key) const;
    bool Bool(std::string_view key) const;
    int Int(std::string_view key, int lowest, int highest) const;
    PressureUnit Unit(std::string_view key) const;
    // Whether the object has the key (for the optional fields).
    bool Has(std::string_view key) const;
    // One of the given words; the complaint lists them.
    std::size_t Choice(std::string_view key, const std::vector<std::string_view>& words) const;
    std::string PathOf(std::string_view key) const;

private:
    const nlohmann::json& json_;
    std::string path_;

    const nlohmann::json& Field(std::string_view key, nlohmann::json::value_t type,
                                const char* typeName) const;
};

// The unit names of the file: the option captions ("Pa", "kgf/mm^2", "psi", "N/mm^2").
PressureUnit UnitOfName(std::string_view name); // throws CaseFileError
const char* UnitName(PressureUnit unit);

// The message that tells the user why a file did not open: the file, then what is wrong.
Message CaseFileOpenFailure(const std::string& path, const std::string& reason);
// A case whose recorded result is not what the run gives now.
Message CaseResultChanged(const std::string& path, const std::string& recorded, const std::string& now);
// A file for the other calculator, opened in this one.
std::string OtherCalculatorReason(std::string_view calculator);

// The answers the user gave, from the log of a run.
std::vector<CaseAnswer> AnswersOf(const std::vector<RecordingDialogue::Exchange>& log);

// Answers the run's questions from a case file, in order: a question that the file answered
// gets its recorded answer; any other goes to the inner dialogue, as does every message told.
class AnsweringDialogue : public Dialogue {
public:
    AnsweringDialogue(Dialogue& inner, std::vector<CaseAnswer> answers);
    void Tell(const Message& message) override;
    int Ask(const Message& question) override;

private:
    Dialogue& inner_;
    std::vector<CaseAnswer> answers_;
    std::size_t next_ = 0;
};
