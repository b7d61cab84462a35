// SPDX-License-Identifier: GPL-3.0-or-later
// The case file reader with arbitrary bytes: it refuses with a CaseFileError (any other exception
// or a crash is a finding), and a file it accepts restores a panel to exactly its inputs, and
// comes back the same when written and read again.
#include "common/case_file.h"
#include "fuzz_check.h"
#include "stress/stress_case_file.h"
#include "thickness/thickness_case_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class SilentDialogue : public Dialogue {
public:
    void Tell(const Message&) override {}
    int Ask(const Message&) override { return kAnswerNo; }
};

void Check(const CaseFile& file)
{
    SilentDialogue silent;
    if (file.calculator == kStressCalculator) {
        const StressCaseInputs inputs = ReadStressInputs(file);
        StressPanel panel(silent);
        panel.Load();
        RestoreStressCase(panel, inputs);
        FUZZ_CHECK(StressCaseInputsOf(panel.State()) == inputs);
        panel.RunCalculation();
        const CaseFile again =
            ReadCaseFile(WriteCaseFile(StressCaseFile(panel.State(), inputs, file.answers)));
        FUZZ_CHECK(ReadStressInputs(again) == inputs);
    } else {
        const ThicknessCaseInputs inputs = ReadThicknessInputs(file);
        ThicknessPanel panel(silent);
        panel.Load();
        RestoreThicknessCase(panel, inputs);
        FUZZ_CHECK(ThicknessCaseInputsOf(panel.State()) == inputs);
        panel.RunCalculation();
        const CaseFile again =
            ReadCaseFile(WriteCaseFile(ThicknessCaseFile(panel.State(), inputs, file.answers)));
        FUZZ_CHECK(ReadThicknessInputs(again) == inputs);
    }
    const CaseFile copy = ReadCaseFile(WriteCaseFile(file));
    FUZZ_CHECK(copy.titleBlock == file.titleBlock && copy.record == file.record &&
               copy.answers == file.answers);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        Check(ReadCaseFile(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const CaseFileError&) {
        // refused, with a reason
    }
    return 0;
}
