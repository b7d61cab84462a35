// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/csv.h"

#include "calc/words.h" // N_: the errors are told in the chosen language

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
// NextPlainLines takes lines from within one chunk: none of them can be over the limit.
static_assert(kChunkBytes <= CsvReader::kMaxRecordBytes);
} // namespace

CsvReader::CsvReader(Source source) : source_(std::move(source)), chunk_(kChunkBytes) {}

bool CsvReader::Fill()
{
    if (pos_ < end_)
        return true;
    if (eof_)
        return false;
    end_ = source_(chunk_.data(), chunk_.size());
    pos_ = 0;
    FindClean();
    if (end_ == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

int CsvReader::Get()
{
    int c;
    if (pendingPos_ < pending_.size()) {
        c = static_cast<unsigned char>(pending_[pendingPos_++]);
    } else {
        if (!Fill())
            return -1;
        c = static_cast<unsigned char>(chunk_[pos_++]);
    }
    raw_.push_back(static_cast<char>(c));
    return c;
}

// The bytes of an unquoted field up to the next byte that means something, taken at once from the
// chunk (they are what Get would give one by one).
void CsvReader::TakePlainBytes(std::string& field)
{
    if (pendingPos_ < pending_.size())
        return;
    const char* begin = chunk_.data() + pos_;
    const char* end = chunk_.data() + end_;
    const char* stop = begin;
    while (stop != end && *stop != ',' && *stop != '"' && *stop != '\r' && *stop != '\n')
        ++stop;
    field.append(begin, stop);
    raw_.append(begin, stop);
    pos_ += static_cast<std::size_t>(stop - begin);
}

// The lines of a chunk are most often plain ASCII, all of them: the chunk is scanned once for the
// bytes that would make a line anything else, in blocks long enough for vector code (a line is
// a few dozen bytes), and the lines before the first such byte skip their own scan.
void CsvReader::FindClean()
{
    constexpr std::size_t kBlock = 64;
    const char* p = chunk_.data();
    const char* const end = p + end_;
    for (; end - p >= static_cast<std::ptrdiff_t>(kBlock); p += kBlock) {
        unsigned char odd = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            const unsigned char c = static_cast<unsigned char>(p[k]);
            odd |= static_cast<unsigned char>((c == '"') | (c == '\r') | (c == 0) | (c >= 0x80));
        }
        if (odd != 0)
            break;
    }
    // The block with such a byte, and the tail, are left to each line's own scan.
    clean_ = static_cast<std::size_t>(p - chunk_.data());
}

// The common record at once: a whole line in the chunk, ended by LF or CRLF, with no quote and
// no other CR, and within the size limit, is its fields split at the commas (by SplitFields); it
// cannot fail. A blank line comes back empty. Anything else is left to the byte-by-byte reading.
bool CsvReader::TakePlainLine(Record& record)
{
    if (pendingPos_ < pending_.size() || pos_ == end_)
        return false;
    const char* begin = chunk_.data() + pos_;
    const char* end = chunk_.data() + end_;
    const auto* stop =
        static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    if (!stop)
        return false;
    const char* lineEnd = stop != begin && stop[-1] == '\r' ? stop - 1 : stop;
    if (static_cast<std::size_t>(lineEnd - begin) > kMaxRecordBytes)
        return false;
    bool ascii = true;
    if (static_cast<std::size_t>(lineEnd - chunk_.data()) > clean_) {
        // One pass over the line without an early exit: a quote or another CR leaves it to the
        // byte-by-byte reading; bytes beyond ASCII or a NUL leave the fields' tests to the batch.
        unsigned char special = 0, nul = 0, high = 0;
        for (const char* p = begin; p != lineEnd; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            special |= static_cast<unsigned char>((c == '"') | (c == '\r'));
            nul |= static_cast<unsigned char>(c == 0);
            high |= c;
        }
        if (special != 0)
            return false;
        ascii = high < 0x80 && nul == 0;
    }
    record.error.clear();
    record.line = line_;
    record.plain = true;
    record.plainText.assign(begin, lineEnd);
    record.ascii = ascii;
    record.split = false;
    pos_ += static_cast<std::size_t>(stop + 1 - begin);
    ++line_;
    return true;
}

namespace {
// The LFs among the bytes, in blocks that vector code counts at once.
long CountLineFeeds(const char* p, const char* end)
{
    constexpr std::ptrdiff_t kBlock = 64;
    long count = 0;
    for (; end - p >= kBlock; p += kBlock) {
        unsigned char block = 0;
        for (std::ptrdiff_t k = 0; k < kBlock; ++k)
            block = static_cast<unsigned char>(block + (p[k] == '\n'));
        count += block;
    }
    return count + static_cast<long>(std::count(p, end, '\n'));
}
} // namespace

bool CsvReader::NextPlainLines(std::string& lines, std::size_t maxBytes, long& firstLine)
{
    // Only between records: before the first one the byte order mark is still to be skipped,
    // and bytes put back are read byte by byte.
    if (!started_ || pendingPos_ < pending_.size() || !Fill() || clean_ <= pos_)
        return false;
    const char* begin = chunk_.data() + pos_;
    // The clean bytes lie within the chunk, far below the limit of a record.
    const std::size_t span = std::min(clean_ - pos_, maxBytes);
    const auto* last = static_cast<const char*>(memrchr(begin, '\n', span));
    if (!last)
        return false;
    const auto size = static_cast<std::size_t>(last + 1 - begin);
    lines.append(begin, size);
    firstLine = line_;
    line_ += CountLineFeeds(begin, last + 1);
    pos_ += size;
    return true;
}

// Puts bytes back in front of everything not yet read.
void CsvReader::Unget(std::string_view bytes)
{
    std::string rest(bytes);
    rest.append(pending_, pendingPos_);
    pending_ = std::move(rest);
    pendingPos_ = 0;
}

// Consumes the rest of a line whose byte c has just been read.
void CsvReader::SkipRestOfLine(int c)
{
    if (c == -1)
        return;
    while (c != -1 && c != '\n' && c != '\r') {
        raw_.clear(); // nothing skipped is read again, however long the line
        c = Get();
    }
    if (c != -1)
        EndLine(c);
}

// After the CR or LF c that ends a line: a CRLF counts once.
void CsvReader::EndLine(int c)
{
    if (c == '\r') {
        const int next = Get();
        if (next != '\n' && next != -1) {
            const char byte = static_cast<char>(next);
            raw_.pop_back();
            Unget(std::string_view(&byte, 1));
        }
    }
    ++line_;
}

// A record that spans lines is read again from its second line: the lines were most likely
// rows of their own, taken into a quoted field by a stray quote. Otherwise the rest of the line
// whose byte c has just been read is skipped.
bool CsvReader::Fail(Record& record, const char* what, int c)
{
    record.fields.clear();
    record.error = what;
    const std::size_t lineBreak = raw_.find_first_of("\r\n");
    const bool spans = lineBreak != std::string::npos && (c == -1 || lineBreak + 1 < raw_.size());
    if (!spans) {
        SkipRestOfLine(c);
        return true;
    }
    std::size_t after = lineBreak + 1;
    if (raw_[lineBreak] == '\r' && after < raw_.size() && raw_[after] == '\n')
        ++after;
    line_ = record.line + 1;
    const std::string again = raw_.substr(after);
    Unget(again);
    return true;
}

void CsvReader::SplitFields(Record& record)
{
    if (record.split)
        return;
    // The fields' storage is reused.
    const char* field = record.plainText.data();
    const char* lineEnd = field + record.plainText.size();
    std::size_t count = 0;
    for (;; ++count) {
        const char* comma = std::find(field, lineEnd, ',');
        if (count == record.fields.size())
            record.fields.emplace_back();
        record.fields[count].assign(field, comma);
        if (comma == lineEnd)
            break;
        field = comma + 1;
    }
    record.fields.resize(count + 1);
    record.split = true;
}

bool CsvReader::Next(Record& record)
{
    if (!NextUnsplit(record))
        return false;
    SplitFields(record);
    return true;
}

bool CsvReader::NextUnsplit(Record& record)
{
    if (!started_) {
        started_ = true;
        std::string head;
        for (int i = 0; i < 3; ++i) {
            const int c = Get();
            if (c == -1)
                break;
            head.push_back(static_cast<char>(c));
        }
        if (head != "\xEF\xBB\xBF")
            Unget(head);
    }

    while (TakePlainLine(record)) {
        if (!record.plainText.empty()) // else a blank line
            return true;
    }

    enum class State { FieldStart, Unquoted, Quoted, AfterQuote } state = State::FieldStart;
    record.fields.clear();
    record.error.clear();
    record.plain = false;
    record.ascii = false;
    record.split = true;
    raw_.clear();
    record.line = line_;
    bool begun = false;
    // A record past the limit is read on to its end without keeping its bytes, and gives one
    // error: its lines are its own, however many it spans.
    bool overlong = false;
    std::string scratch; // the field of an overlong record: its last byte only
    std::string* field = nullptr;
    const auto newField = [&] {
        if (overlong) {
            scratch.clear();
            field = &scratch;
            return;
        }
        record.fields.emplace_back();
        field = &record.fields.back();
    };
    const auto end = [&] {
        if (overlong) {
            record.fields.clear();
            record.error = N_("record too long");
        }
        return true;
    };
    const auto fail = [&](const char* what, int c) {
        if (!overlong)
            return Fail(record, what, c);
        end();
        SkipRestOfLine(c);
        return true;
    };

    for (;;) {
        const int c = Get();
        if (overlong) {
            raw_.clear();
            if (scratch.size() > 1)
                scratch.erase(0, scratch.size() - 1);
        } else if (raw_.size() > kMaxRecordBytes) {
            overlong = true;
            raw_.clear();
            scratch = field && !field->empty() ? std::string(1, field->back()) : std::string();
            field = &scratch;
            record.fields.clear();
        }
        switch (state) {
        case State::FieldStart:
            if (c == -1) {
                if (!begun)
                    return false;
                newField();
                return end();
            }
            if (c == '\r' || c == '\n') {
                EndLine(c);
                if (!begun) { // a blank line
                    record.line = line_;
                    raw_.clear();
                    continue;
                }
                newField();
                return end();
            }
            begun = true;
            newField();
            if (c == '"')
                state = State::Quoted;
            else if (c != ',') {
                field->push_back(static_cast<char>(c));
                TakePlainBytes(*field);
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (c == -1)
                return end();
            if (c == '\r' || c == '\n') {
                EndLine(c);
                return end();
            }
            if (c == ',')
                state = State::FieldStart;
            else if (c == '"') {
                return fail(N_("quote inside an unquoted field"), c);
            } else {
                field->push_back(static_cast<char>(c));
                TakePlainBytes(*field);
            }
            break;
        case State::Quoted:
            if (c == -1)
                return fail(N_("unterminated quoted field"), c);
            if (c == '"') {
                state = State::AfterQuote;
            } else {
                // A line break inside the field: a CRLF counts once, on its CR.
                if (c == '\r' || (c == '\n' && (field->empty() || field->back() != '\r')))
                    ++line_;
                field->push_back(static_cast<char>(c));
            }
            break;
        case State::AfterQuote:
            if (c == '"') {
                field->push_back('"');
                state = State::Quoted;
            } else if (c == ',') {
                state = State::FieldStart;
            } else if (c == -1) {
                return end();
            } else if (c == '\r' || c == '\n') {
                EndLine(c);
                return end();
            } else {
                return fail(N_("text after a closing quote"), c);
            }
            break;
        }
    }
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    {
        const unsigned char c = s[i];
        if (c < 0x80)
            return 1;
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong
            if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else
            return 0;
        if (i + length > n || s[i + 1] < low || s[i + 1] > high)
            return 0;
        for (std::size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return 0;
        return length;
    }
}

bool CsvFieldNeedsQuotes(std::string_view field)
{
    // The bytes that make a field quoted, looked up rather than compared one by one: every field
    // of every output row passes here.
    static constexpr auto kQuoted = [] {
        std::array<bool, 256> quoted{};
        quoted[','] = quoted['"'] = quoted['\r'] = quoted['\n'] = true;
        return quoted;
    }();
    bool quoted = false; // without an early exit: the fields are short, and most need none
    for (const char c : field)
        quoted |= kQuoted[static_cast<unsigned char>(c)];
    return quoted;
}

void AppendCsvField(std::string& out, std::string_view field)
{
    if (!CsvFieldNeedsQuotes(field)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}
