// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV as RFC 4180 writes it, read one record at a time so that memory stays flat however long
// the input is: fields separated by commas, records by CRLF (LF and a lone CR are accepted too),
// fields with commas, quotes or line breaks enclosed in double quotes, a quote inside doubled.
// A leading UTF-8 byte order mark is skipped; blank lines are skipped.
//
// A malformed record does not end the reading: it comes back with its line and what is wrong,
// and reading goes on at the next line, so that the rows after it still come out. A stray quote
// would swallow the lines after it into one field; a malformed record that spans lines is
// reported at its first line and the lines after that one are read again as records of their own.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CsvReader {
public:
    // Fills the buffer with up to the given number of bytes; returns 0 at the end of the input.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    // A record longer than this is refused (its cells are a few numbers and names).
    static constexpr std::size_t kMaxRecordBytes = 1 << 20;

    struct Record {
        long line = 0;                   // the line the record starts on, from 1
        std::vector<std::string> fields; // empty when error is set; see split
        std::string error;               // what is wrong with the record, or empty
        bool plain = false;              // no field has a comma, a quote or a line break: none needs quotes
        std::string plainText;           // when plain: the record as read, its fields joined by commas
        bool ascii = false; // every byte is ASCII and none is NUL: the fields are UTF-8 and NUL-free
        bool split = true;  // false: a plain record whose fields SplitFields has still to make
    };

    explicit CsvReader(Source source);
    // The next record; false at the end of the input. The record's storage is reused.
    bool Next(Record& record);
    // The same, but a plain record comes back with its text alone and its fields left to
    // SplitFields, which another thread may run: a batch's reading thread only finds the lines.
    bool NextUnsplit(Record& record);
    // Makes the fields of a record that NextUnsplit left unsplit; nothing for any other record.
    static void SplitFields(Record& record);
    // The next whole lines at once, appended to lines, when every one of them is plain ASCII with
    // no quote, CR or NUL and ends with an LF: each such line that is not blank is the record
    // NextUnsplit would give (plain, ascii, unsplit), and each blank line is skipped. At most
    // maxBytes (and never a record over the limit); firstLine is the first one's line. False
    // when the next line is not such a line, or at the end: NextUnsplit then reads the next
    // record. A batch's reading thread so only finds where the lines stop, and counts them.
    bool NextPlainLines(std::string& lines, std::size_t maxBytes, long& firstLine);

private:
    int Get();   // the next byte, or -1 at the end
    bool Fill(); // reads the next chunk when this one is used up; false at the end
    void TakePlainBytes(std::string& field);
    bool TakePlainLine(Record& record);
    void FindClean();
    void Unget(std::string_view bytes);
    bool Fail(Record& record, const char* what, int c);
    void SkipRestOfLine(int c);
    void EndLine(int c); // after the CR or LF c that ends a line

    Source source_;
    std::vector<char> chunk_;
    std::string pending_; // bytes put back for reading again, read before the chunk
    std::size_t pendingPos_ = 0;
    std::size_t pos_ = 0, end_ = 0;
    std::size_t clean_ = 0; // the chunk's bytes before it are ASCII, with no quote, CR or NUL
    bool eof_ = false;
    bool started_ = false;
    long line_ = 1;
    std::string raw_; // the bytes of the current record, kept to read its lines again
};

// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
// The length of the well-formed UTF-8 sequence at byte i (i < size), or 0 where none starts.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// Appends one field to a record under construction, quoted when it has to be.
void AppendCsvField(std::string& out, std::string_view field);
// Whether a field has to be quoted: it has a comma, a quote or a line break.
bool CsvFieldNeedsQuotes(std::string_view field);
