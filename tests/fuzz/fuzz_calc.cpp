// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader and the command line of tesvali-calc with arbitrary bytes (the first byte picks
// which, and the size of the pieces the reader is fed in): no crash, no sanitizer report; every
// record has fields or an error, at a line after the one before; a record written out as CSV reads
// back the same; a case that gives a result never shows "inf" or "nan"; every swept value is a
// number the window reads back.
#include "calc/calc.h"
#include "calc/csv.h"
#include "common/number_text.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kStressColumns[] = {"code",    "p2",     "p1",   "r2",         "d2",     "r1",
                                          "d1",      "r",      "d",    "E",          "nu",     "p2-unit",
                                          "p1-unit", "E-unit", "unit", "keep-shape", "r-is-r2"};
constexpr const char* kThicknessColumns[] = {"mode", "d2",      "r2",      "d1",         "r1",
                                             "p2",   "p1",      "stress",  "kind",       "eta",
                                             "c",    "p2-unit", "p1-unit", "stress-unit"};

bool ShowsNonNumber(const std::string& text)
{
    std::string lower = text;
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

void Check(Calculator calculator, const Values& values)
{
    const Outcome outcome = Evaluate(calculator, values);
    if (outcome.kind != Outcome::Kind::Result)
        return;
    std::string row;
    AppendResultFields(row, calculator, outcome);
    FUZZ_CHECK(!ShowsNonNumber(row));
    FUZZ_CHECK(!ShowsNonNumber(JsonOutput(outcome, true)));
    FUZZ_CHECK(!ShowsNonNumber(PlainOutput(outcome, true)));
}

template <std::size_t N>
Values ValuesOf(Calculator calculator, const char* const (&columns)[N],
                const std::vector<std::string>& fields)
{
    Values values;
    for (std::size_t k = 0; k < std::min(N, fields.size()); ++k)
        values[*FieldOfName(calculator, columns[k])] = fields[k];
    return values;
}

// The bytes handed to a reader in pieces of at most the given size.
CsvReader::Source PiecesOf(std::string_view bytes, std::size_t piece)
{
    return [bytes, piece, pos = std::size_t{0}](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min({size, piece, bytes.size() - pos});
        std::memcpy(buffer, bytes.data() + pos, n);
        pos += n;
        return n;
    };
}

// A record as one string: its line, its error and its fields, split by '|'.
std::string RecordText(const CsvReader::Record& record)
{
    std::string all = std::to_string(record.line) + '|' + record.error;
    for (const std::string& field : record.fields)
        all += '|' + field;
    return all;
}

// Every record read: its line, its error and its fields, one string each.
std::vector<std::string> ReadAll(std::string_view bytes, std::size_t piece,
                                 std::vector<std::string>* records = nullptr)
{
    CsvReader reader(PiecesOf(bytes, piece));
    CsvReader::Record record;
    std::vector<std::string> first;
    long last = 0;
    int count = 0;
    while (reader.Next(record)) {
        FUZZ_CHECK(++count <= 1000000);
        FUZZ_CHECK(record.line > last);
        last = record.line;
        FUZZ_CHECK(record.error.empty() != record.fields.empty());
        if (records)
            records->push_back(RecordText(record));
        if (count == 1)
            first = record.fields;
        if (!record.error.empty())
            continue;
        // Written out and read again, a record gives the same fields (one empty field is a blank
        // line, which is skipped).
        if (!(record.fields.size() == 1 && record.fields[0].empty())) {
            std::string written;
            for (std::size_t k = 0; k < record.fields.size(); ++k) {
                if (k)
                    written += ',';
                AppendCsvField(written, record.fields[k]);
            }
            written += "\r\n";
            if (!written.starts_with("\xEF\xBB\xBF")) {
                CsvReader reread(PiecesOf(written, written.size()));
                CsvReader::Record copy;
                FUZZ_CHECK(reread.Next(copy));
                FUZZ_CHECK(copy.error.empty());
                FUZZ_CHECK(copy.fields == record.fields);
            }
        }
        if (count <= 64) {
            Check(Calculator::Stress, ValuesOf(Calculator::Stress, kStressColumns, record.fields));
            Check(Calculator::Thickness, ValuesOf(Calculator::Thickness, kThicknessColumns, record.fields));
        }
    }
    return first;
}

// The records as a batch reads them: the header on its own, then stretches of plain lines of at
// most maxBytes, cut into records here, between the records read one by one.
std::vector<std::string> ReadAsBatch(std::string_view bytes, std::size_t piece, std::size_t maxBytes)
{
    CsvReader reader(PiecesOf(bytes, piece));
    std::vector<std::string> records;
    CsvReader::Record record;
    if (!reader.Next(record))
        return records;
    records.push_back(RecordText(record));
    std::string lines;
    for (;;) {
        lines.clear();
        long line = 0;
        if (reader.NextPlainLines(lines, maxBytes, line)) {
            FUZZ_CHECK(!lines.empty() && lines.size() <= maxBytes && lines.back() == '\n');
            FUZZ_CHECK(line > 0 && (records.empty() || line > std::stol(records.back())));
            // Each line a record of its own, its fields split at the commas; blank lines skipped.
            std::size_t begin = 0;
            for (std::size_t end; (end = lines.find('\n', begin)) != std::string::npos;
                 begin = end + 1, ++line) {
                const std::string_view text(lines.data() + begin, end - begin);
                FUZZ_CHECK(text.find_first_of(std::string_view("\"\r\0", 3)) == std::string_view::npos);
                FUZZ_CHECK(
                    std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
                if (text.empty())
                    continue;
                std::string all = std::to_string(line) + "||"; // no error, then the fields
                for (const char c : text)
                    all += c == ',' ? '|' : c;
                records.push_back(all);
            }
        } else if (reader.NextUnsplit(record)) {
            CsvReader::SplitFields(record);
            records.push_back(RecordText(record));
        } else {
            return records;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (selector & 1) {
        // The records do not depend on how the input is cut into pieces (whole lines in a piece
        // are split at once, others byte by byte).
        std::vector<std::string> records, recordsWhole;
        ReadAll(bytes, 1 + (selector >> 1) % 37, &records);
        ReadAll(bytes, 1 << 16, &recordsWhole);
        FUZZ_CHECK(records == recordsWhole);
        // Nor on whether plain lines are taken in stretches, of whatever size.
        FUZZ_CHECK(ReadAsBatch(bytes, 1 + (selector >> 1) % 37, 1 + (selector >> 2) % 61) == records);
        FUZZ_CHECK(ReadAsBatch(bytes, 1 << 16, 1 << 16) == records);
        return 0;
    }
    // The command line: arguments separated by NUL bytes.
    std::vector<std::string> words(1);
    for (const char c : bytes) {
        if (c == '\0')
            words.emplace_back();
        else
            words.back() += c;
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    const auto parsed = ParseArguments(args);
    if (const Invocation* invocation = std::get_if<Invocation>(&parsed)) {
        if (invocation->command != Invocation::Command::Case)
            return 0;
        Values values = invocation->values;
        if (invocation->sweep) {
            const SweepRange& range = *invocation->sweep;
            for (const long index : {0L, range.count / 2, range.count - 1}) {
                values[range.field] = range.Text(index);
                FUZZ_CHECK(!ShowsNonNumber(values[range.field]));
                FUZZ_CHECK(IsNumber(values[range.field])); // a value the window reads back
                Check(invocation->calculator, values);
            }
        } else {
            Check(invocation->calculator, values);
        }
    }
    return 0;
}
