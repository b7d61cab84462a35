// SPDX-License-Identifier: GPL-3.0-or-later
// 規格による板厚 and the materials table under arbitrary input: the first byte chooses the code and
// the marks, the rest are the boxes' texts separated by line breaks. Properties: the check never
// crashes or trips a sanitizer; a result holds only finite, positive walls and pressures and no
// text shows inf or NaN; a refusal always says why. The same bytes as a user table either read
// with every row sound (a source, rising temperatures, a stress that never rises) or are refused
// with the fault named.
#include "fuzz_check.h"
#include "thickness/code_thickness.h"
#include "thickness/materials.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool ShowsNonNumber(std::string text)
{
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

void CheckFormula(const CodeFormula& f)
{
    FUZZ_CHECK(std::isfinite(f.value) && f.value > 0);
    FUZZ_CHECK(!ShowsNonNumber(f.valueText) && !ShowsNonNumber(f.substituted));
    FUZZ_CHECK(!f.source.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 11) {
        const std::size_t end = rest.find('\n', start);
        fields.emplace_back(
            rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    fields.resize(11);

    CodeEntry e;
    e.code = static_cast<DesignCode>(flags % 3);
    e.outsideDiameter = flags & 0x04;
    e.undertolerancePercent = flags & 0x08;
    e.plateClass = (flags & 0x10) ? PlateClass::HighAlloyNonFerrous : PlateClass::CarbonLowAlloy;
    e.pressureUnit = static_cast<PressureUnit>((flags >> 5) & 3);
    e.stressUnit = static_cast<PressureUnit>((flags >> 6) & 3);
    e.pressure = fields[0];
    e.diameter = fields[1];
    e.allowable = fields[2];
    e.longitudinalEfficiency = fields[3];
    e.circumferentialEfficiency = fields[4];
    e.corrosionAllowance = fields[5];
    e.undertolerance = fields[6];
    e.nominalThickness = fields[7];
    e.testAllowable = fields[8];

    const CodeOutcome outcome = RunCodeThickness(e);
    if (!outcome.result) {
        FUZZ_CHECK(!outcome.refusal.prompt.empty());
    } else {
        const CodeResult& r = *outcome.result;
        FUZZ_CHECK(std::isfinite(r.radius) && r.radius > 0);
        if (r.thickness) {
            for (const CodeFormula& f : r.thickness->formulas)
                CheckFormula(f);
            FUZZ_CHECK(std::isfinite(r.thickness->nominal) && r.thickness->nominal >= r.thickness->net);
            FUZZ_CHECK(!ShowsNonNumber(r.thickness->nominalText));
        }
        if (r.mawp) {
            for (const CodeFormula& f : r.mawp->formulas)
                CheckFormula(f);
            FUZZ_CHECK(!ShowsNonNumber(r.mawp->valueText));
        }
        if (r.test.formula)
            CheckFormula(*r.test.formula);
        for (const CodeCheck& c : r.checks)
            FUZZ_CHECK(!ShowsNonNumber(c.values));
    }

    const UserTableRead table = ReadUserTable(rest);
    if (!table.table) {
        FUZZ_CHECK(!table.error.empty());
    } else {
        for (const AllowableRow& row : table.table->allowables) {
            FUZZ_CHECK(!row.source.empty() && !row.points.empty());
            for (std::size_t i = 1; i < row.points.size(); ++i)
                FUZZ_CHECK(row.points[i].first > row.points[i - 1].first &&
                           row.points[i].second <= row.points[i - 1].second);
            const AllowableAt at = InterpolateAllowable(row, row.points.front().first);
            FUZZ_CHECK(at.value && std::isfinite(*at.value));
        }
    }
    return 0;
}
