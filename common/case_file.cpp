// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/case_file.h"

#include "common/version.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

using json = nlohmann::json;

constexpr std::array<PressureUnit, 4> kUnits{PressureUnit::Pa, PressureUnit::KgfPerMm2, PressureUnit::Psi,
                                             PressureUnit::NPerMm2};

[[noreturn]] void Fail(std::string reason)
{
    throw CaseFileError(std::move(reason));
}

// The title block's fields in file order, with their JSON names.
struct TitleField {
    const char* key;
    std::string CaseTitleBlock::*field;
};
constexpr TitleField kTitleFields[] = {
    {"subject", &CaseTitleBlock::subject},       {"equipment", &CaseTitleBlock::equipment},
    {"drawing", &CaseTitleBlock::drawing},       {"document", &CaseTitleBlock::document},
    {"revision", &CaseTitleBlock::revision},     {"preparedBy", &CaseTitleBlock::preparedBy},
    {"preparedOn", &CaseTitleBlock::preparedOn}, {"checkedBy", &CaseTitleBlock::checkedBy},
    {"checkedOn", &CaseTitleBlock::checkedOn},   {"approvedBy", &CaseTitleBlock::approvedBy},
    {"approvedOn", &CaseTitleBlock::approvedOn},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading field by field

CaseReader::CaseReader(const json& object, std::string path) : json_(object), path_(std::move(path)) {}

std::string CaseReader::PathOf(std::string_view key) const
{
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

bool CaseReader::Has(std::string_view key) const
{
    return json_.contains(key);
}

const json& CaseReader::Field(std::string_view key, json::value_t type, const char* typeName) const
{
    const auto found = json_.find(key);
    if (found == json_.end())
        Fail("項目 " + PathOf(key) + " がありません。");
    // Every JSON number is a number here; the range check says the rest.
    const bool number = type == json::value_t::number_integer && found->is_number();
    if (found->type() != type && !number)
        Fail("項目 " + PathOf(key) + " は" + typeName + "でなければなりません。");
    return *found;
}

CaseReader CaseReader::Object(std::string_view key) const
{
    return CaseReader(Field(key, json::value_t::object, "オブジェクト"), PathOf(key));
}

std::string CaseReader::Text(std::string_view key) const
{
    return Field(key, json::value_t::string, "文字列").get<std::string>();
}

bool CaseReader::Bool(std::string_view key) const
{
    return Field(key, json::value_t::boolean, " true か false ").get<bool>();
}

int CaseReader::Int(std::string_view key, int lowest, int highest) const
{
    const json& value = Field(key, json::value_t::number_integer, "整数");
    const double number = value.get<double>();
    if (!(number >= lowest && number <= highest) || number != static_cast<double>(static_cast<int>(number)))
        Fail("項目 " + PathOf(key) + " は " + std::to_string(lowest) + " から " + std::to_string(highest) +
             " までの整数でなければなりません。");
    return static_cast<int>(number);
}

PressureUnit CaseReader::Unit(std::string_view key) const
{
    const std::string name = Text(key);
    try {
        return UnitOfName(name);
    } catch (const CaseFileError& error) {
        Fail("項目 " + PathOf(key) + ": " + error.what());
    }
}

std::size_t CaseReader::Choice(std::string_view key, const std::vector<std::string_view>& words) const
{
    const std::string word = Text(key);
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word)
            return i;
        list += (i ? ", \"" : "\"") + std::string(words[i]) + "\"";
    }
    Fail("項目 " + PathOf(key) + " の値 \"" + word + "\" は使えません（" + list + " のいずれか）。");
}

PressureUnit UnitOfName(std::string_view name)
{
    for (const PressureUnit unit : kUnits)
        if (name == UnitText(unit))
            return unit;
    Fail("単位 \"" + std::string(name) + "\" は使えません（Pa, kgf/mm^2, psi, N/mm^2 のいずれか）。");
}

const char* UnitName(PressureUnit unit)
{
    return UnitText(unit);
}

// ---------------------------------------------------------------------------------------------
// The envelope

std::string CaseProgram()
{
    return std::string("Tesvali v") + kVersion;
}

std::string CaseTimeText(int year, int month, int day, int hour, int minute, int second)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::string CaseXmpElement(const std::string& caseFile)
{
    std::string text = std::string("<") + kCaseXmpPrefix + ":case>";
    for (const char c : caseFile) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        default:
            text += c;
        }
    }
    return text + "</" + kCaseXmpPrefix + ":case>";
}

std::string CaseFileOfSheet(std::string_view pdf)
{
    const std::string open = std::string("<") + kCaseXmpPrefix + ":case>";
    const std::string close = std::string("</") + kCaseXmpPrefix + ":case>";
    const std::size_t begin = pdf.find(open);
    const std::size_t end = begin == std::string_view::npos ? begin : pdf.find(close, begin);
    if (end == std::string_view::npos)
        Fail("この PDF には計算条件が入っていません（Tesvali の計算書ではありません）。");
    // The metadata is XML: the entities are those of XML, and nothing else is escaped.
    const std::string_view escaped = pdf.substr(begin + open.size(), end - begin - open.size());
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '&') {
            text += escaped[i];
            continue;
        }
        const std::size_t semicolon = escaped.find(';', i);
        const std::string_view entity =
            escaped.substr(i, semicolon == std::string_view::npos ? 0 : semicolon - i + 1);
        if (entity == "&amp;")
            text += '&';
        else if (entity == "&lt;")
            text += '<';
        else if (entity == "&gt;")
            text += '>';
        else if (entity == "&quot;")
            text += '"';
        else if (entity == "&apos;")
            text += '\'';
        else
            Fail("計算書の計算条件が壊れています（XML の文字参照）。");
        i += entity.size() - 1;
    }
    return text;
}

namespace {
// The axial assumptions by their order in AxialEnds.
const std::vector<std::string_view> kAxialEndsKeys{"open", "closed", "planeStrain"};

CaseFile ReadCaseJson(std::string_view bytes)
{
    json document;
    try {
        document = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& error) {
        Fail("JSON として読めません（" + std::to_string(error.byte) + " バイト目）。");
    } catch (const json::out_of_range&) {
        Fail("JSON として読めません（範囲を超える数値があります）。");
    }
    if (!document.is_object())
        Fail("JSON のオブジェクトではありません。");
    const CaseReader top(document, "");
    if (top.Text("format") != kCaseFileFormat)
        Fail("Tesvali の計算条件ファイルではありません（format が \"" + std::string(kCaseFileFormat) +
             "\" ではありません）。");
    CaseFile file;
    // The version is read before anything else, so a newer file is told as newer rather than as
    // a file with a field missing.
    const json& version = document.contains("version") ? document["version"] : json();
    if (version.is_number_integer() && version.get<long long>() > kCaseFileVersion)
        Fail("形式の版 " + std::to_string(version.get<long long>()) +
             " のファイルです。このプログラムが読めるのは版 " + std::to_string(kCaseFileVersion) +
             " までです。");
    file.version = top.Int("version", 1, kCaseFileVersion);
    const std::vector<std::string_view> calculators{kStressCalculator, kThicknessCalculator,
                                                    kCodeThicknessCalculator};
    file.calculator = std::string(calculators[top.Choice("calculator", calculators)]);
    top.Object("inputs");
    file.inputs = document["inputs"];

    if (top.Has("answers")) {
        const json& answers = document["answers"];
        if (!answers.is_array())
            Fail("項目 answers は配列でなければなりません。");
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const std::string path = "answers[" + std::to_string(i) + "]";
            if (!answers[i].is_object())
                Fail("項目 " + path + " はオブジェクトでなければなりません。");
            const CaseReader answer(answers[i], path);
            file.answers.push_back({answer.Text("question"), answer.Choice("answer", {"yes", "no"}) == 0});
        }
    }
    if (top.Has("titleBlock")) {
        const CaseReader block = top.Object("titleBlock");
        for (const TitleField& field : kTitleFields)
            if (block.Has(field.key))
                file.titleBlock.*field.field = block.Text(field.key);
    }
    if (top.Has("design")) {
        const CaseReader design = top.Object("design");
        for (const auto& [key, field] : {std::pair{"material", &CaseDesign::material},
                                         std::pair{"temperature", &CaseDesign::temperature},
                                         std::pair{"allowable", &CaseDesign::allowable},
                                         std::pair{"allowableSource", &CaseDesign::allowableSource},
                                         std::pair{"jointEfficiency", &CaseDesign::jointEfficiency}})
            if (design.Has(key))
                file.design.*field = design.Text(key);
        if (design.Has("allowableUnit"))
            file.design.allowableUnit = design.Unit("allowableUnit");
        if (design.Has("axialEnds"))
            file.design.axialEnds = AxialEnds(design.Choice("axialEnds", kAxialEndsKeys));
    }
    if (top.Has("record")) {
        const CaseReader record = top.Object("record");
        for (const auto& [key, field] :
             {std::pair{"result", &CaseRecord::result}, std::pair{"program", &CaseRecord::program},
              std::pair{"saved", &CaseRecord::saved}})
            if (record.Has(key))
                file.record.*field = record.Text(key);
    }
    return file;
}
} // namespace

CaseFile ReadCaseFile(std::string_view bytes)
{
    if (bytes.starts_with("%PDF-"))
        return ReadCaseJson(CaseFileOfSheet(bytes));
    return ReadCaseJson(bytes);
}

std::string WriteCaseFile(const CaseFile& file)
{
    json document = json::object();
    document["format"] = kCaseFileFormat;
    document["version"] = file.version;
    document["calculator"] = file.calculator;
    document["inputs"] = file.inputs.is_object() ? file.inputs : json::object();
    json answers = json::array();
    for (const CaseAnswer& answer : file.answers)
        answers.push_back({{"question", answer.question}, {"answer", answer.yes ? "yes" : "no"}});
    document["answers"] = std::move(answers);
    json block = json::object();
    for (const TitleField& field : kTitleFields)
        block[field.key] = file.titleBlock.*field.field;
    document["titleBlock"] = std::move(block);
    document["design"] = {
        {"material", file.design.material},
        {"temperature", file.design.temperature},
        {"allowable", file.design.allowable},
        {"allowableUnit", UnitName(file.design.allowableUnit)},
        {"allowableSource", file.design.allowableSource},
        {"jointEfficiency", file.design.jointEfficiency},
        {"axialEnds", std::string(kAxialEndsKeys[static_cast<std::size_t>(file.design.axialEnds)])}};
    document["record"] = {
        {"result", file.record.result}, {"program", file.record.program}, {"saved", file.record.saved}};
    // Typed text that is not UTF-8 is written with replacement characters rather than refused.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// ---------------------------------------------------------------------------------------------
// Messages and answers

Message CaseFileOpenFailure(const std::string& path, const std::string& reason)
{
    return Notice("計算条件ファイルを開けませんでした。\r" + path + "\r" + reason);
}

Message CaseResultChanged(const std::string& path, const std::string& recorded, const std::string& now)
{
    return Notice("記録された結果と今回の計算結果が違います。\r" + path +
                  "\r記録: " + (recorded.empty() ? std::string("（なし）") : recorded) +
                  "\r今回: " + (now.empty() ? std::string("（なし）") : now));
}

std::string OtherCalculatorReason(std::string_view calculator)
{
    if (calculator == kCodeThicknessCalculator)
        return "規格による板厚の計算条件です。";
    return calculator == kStressCalculator ? "応力値計算の計算条件です。" : "板厚計算の計算条件です。";
}

std::vector<CaseAnswer> AnswersOf(const std::vector<RecordingDialogue::Exchange>& log)
{
    std::vector<CaseAnswer> answers;
    for (const RecordingDialogue::Exchange& exchange : log)
        if (exchange.message.icon == MessageIcon::YesNo)
            answers.push_back({exchange.message.prompt, exchange.answer == kAnswerYes});
    return answers;
}

AnsweringDialogue::AnsweringDialogue(Dialogue& inner, std::vector<CaseAnswer> answers)
    : inner_(inner), answers_(std::move(answers))
{
}

void AnsweringDialogue::Tell(const Message& message)
{
    inner_.Tell(message);
}

int AnsweringDialogue::Ask(const Message& question)
{
    if (next_ < answers_.size() && answers_[next_].question == question.prompt)
        return answers_[next_++].yes ? kAnswerYes : kAnswerNo;
    return inner_.Ask(question);
}
