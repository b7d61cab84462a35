// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of tesvali-calc: one case, a sweep, a batch, the reference cases.
#include "calc/calc.h"

#include "calc/case_commands.h"
#include "calc/code_calc.h"
#include "calc/csv.h"
#include "calc/words.h"
#include "common/version.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unistd.h>

namespace {

// The help's text is a message id: po/ja.po holds its Japanese, the default.
constexpr const char* kHelp = N_(R"(Usage:
  tesvali-calc stress CODE [--p2 T] [--p1 T] (--r2 T | --d2 T) (--r1 T | --d1 T) [--r T | --d T]
                           [--E T] [--nu T] [--p2-unit U] [--p1-unit U] [--E-unit U] [--unit U]
                           [--keep-shape yes|no] [--r-is-r2 yes|no] [--json] [--formula]
  tesvali-calc thickness thick (--d2 T | --r2 T | --d1 T | --r1 T) (--p2 T | --p1 T) --stress T
                           [--p2-unit U | --p1-unit U] [--stress-unit U] [--json]
  tesvali-calc thickness thin (--d1 T | --r1 T) --p1 T [--kind s|st|sz|sa] --stress T
                           [--eta T --c T] [--p1-unit U] [--stress-unit U] [--json]
  tesvali-calc batch stress|thickness [FILE|-] [--jobs N] [options as defaults for every row]
  tesvali-calc code asme|jis8265|jis8267 ...   (the shell wall by a design code; code --help)
  tesvali-calc verify
  tesvali-calc --help | --version

The stress and plate thickness calculators of Tesvali, without a window: the same run, the same
checks, the same messages and the same result text as the windows.

One stress case
  CODE       the case: %s
  T          a value as it would be typed into the window's box, read the same way with the
             same checks and messages; --d2, --d1, --d give a size as a diameter
  U          Pa, kgf/mm^2, psi or N/mm^2 (MPa is N/mm^2), in any case; the input units
             default to the output unit --unit, and that defaults to N/mm^2
  position   a single-pressure case without --r or --d gives the wall-surface result (the
             window's linked position); with one, the position is typed; under both
             pressures it is always typed
  --keep-shape yes|no  answers the wall-ratio question (go on with the chosen thick or thin
             cylinder although the wall ratio says otherwise)
  --r-is-r2 yes|no     answers "r = r2?" when the position equals the outer radius
  A question that no option answers is asked on a terminal (y/n, yes/no, はい/いいえ);
  otherwise the program stops with status 3 and the question's text.
  An option the case reads must be given (else a usage error names it); given empty, it is
  an empty box, with the window's message. A value the case does not read is ignored, as
  the window's closed boxes are.

One thickness case
  thick: one given size, a pressure and the design stress σ: the hoop stress σt at the bore
  under p1, |σt| at the outer surface under p2 (the bore then carries σ + p2); thin: the inner
  size, the internal pressure, the stress kind (s hoop, st circumferential, sz axial, sa
  allowable tensile, default s) and the stress; for sa also --eta (joint efficiency) and --c
  (corrosion allowance, mm). Units default to N/mm^2. Prints t, d2 and d1 in mm and the verdict.

Output
  plain      the result line as the window shows it ("σt = 41.02439 N/mm^2"), the note on a
             line of its own when there is one, and the formula with --formula
  --json     exactly one JSON object on stdout: code, symbol, value (the text shown), unit,
             note, single (the stored single-precision value), r and surface (where the
             value stands: mm, and r1, r2 or null; null r for the thin wall); for thickness
             t, d2, d1,
             verdict and t_single, d2_single, d1_single; for a message title, text,
             error_number; --formula adds heading, term, numerator, denominator, star
  messages   a refusal or a failed run prints the window's message, title and text, on stderr;
             line breaks in messages are written as LF

Sweeps
  Any one value T may be a range FROM:TO:COUNT (COUNT evenly spaced values, both ends
  included; FROM and TO within the double range, COUNT from 1 to 999999999). The output is
  CSV (RFC 4180): the swept column, then the columns of a batch row.
  Questions are answered by the options only.

Batches
  CSV in (RFC 4180, UTF-8, optional BOM, CRLF or LF): a header row of column names, the option
  names without "--" (stress: code p2 p1 r2 d2 r1 d1 r d E nu p2-unit p1-unit E-unit unit
  keep-shape r-is-r2; thickness: mode d2 r2 d1 r1 p2 p1 stress kind eta c p2-unit p1-unit
  stress-unit), then one row per case. An empty cell takes the option given on the command
  line, if any. CSV out: per input row, in order, line (its line number), the input columns,
  status (result, message, question or error), the result columns (stress: symbol value result_unit
  note single value_r surface; thickness: t d2 d1 verdict) and the message columns (title
  text error_number).
  A malformed row (wrong number of fields, a bad quote, an unknown unit, not UTF-8, a NUL
  byte, a record over 1 MiB) gives an error row saying what is wrong, and an unanswered
  question a question row; the other rows go on. The input is read as a stream: memory stays
  flat however long it is. --jobs N (default 1) evaluates the rows on N threads; the output
  is the same, byte for byte.

Verification
  verify runs the built-in reference cases in three groups: regression (the designed worked
  values, compared as text), truth (exact closed-form values at the stored inputs, passing
  within two float32 ulps) and published (examples from the literature with their citations,
  to the digits the source gives); it prints each with the expected and the computed value.

Language
  The help, the usage errors and verify's report are Japanese; English where LANGUAGE, LC_ALL,
  LC_MESSAGES or LANG asks for it (in gettext's order; a C or POSIX locale keeps Japanese).

Exit status
  0  a result (batch and sweep: every row has one; verify: every case passes)
  1  the calculator refused the input or the run failed (batch and sweep: some row did not
     give a result; verify: some case failed)
  2  usage error: the command line, a missing option, a value outside this interface, a bad
     CSV header
  3  a question was left unanswered
  4  a file could not be read or the output could not be written
)");

// Output through one buffer, written out in large pieces.
class Output {
public:
    explicit Output(std::FILE* file) : file_(file) { buffer_.reserve(kSize + 4096); }
    std::string& Buffer() { return buffer_; }
    // A large piece (a batch's chunk of rows) is written out as it is, after what the buffer
    // holds, without a copy through the buffer.
    void Write(std::string_view text)
    {
        if (buffer_.size() + text.size() < kSize) {
            buffer_ += text;
            return;
        }
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            Fail();
        buffer_.clear();
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
            Fail();
    }
    void MaybeFlush()
    {
        if (buffer_.size() >= kSize)
            Flush();
    }
    bool Flush()
    {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            Fail();
        buffer_.clear();
        // A write error of the stream itself may have been seen by an earlier write or flush.
        if (std::fflush(file_) != 0 || std::ferror(file_))
            Fail();
        return !failed_;
    }
    bool Failed() const { return failed_; }
    // The system's reason for the first failure.
    int Error() const { return error_; }

private:
    // The reason is kept at once: a batch writes on the thread that finished a chunk, and errno
    // is that thread's own.
    void Fail()
    {
        if (!failed_)
            error_ = errno;
        failed_ = true;
    }
    static constexpr std::size_t kSize = 256 * 1024;
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

int Usage(const std::string& text, bool json)
{
    std::fprintf(stderr, "tesvali-calc: %s\n%s\n", text.c_str(), Tr("Try 'tesvali-calc --help'."));
    if (json) {
        Outcome outcome;
        outcome.error = text;
        std::fputs(JsonOutput(outcome, false).c_str(), stdout);
    }
    return kExitUsage;
}

int Finish(Output& out, int status)
{
    if (!out.Flush()) {
        std::fprintf(stderr, "tesvali-calc: %s\n",
                     Format(Tr("cannot write the output: %s"), std::strerror(out.Error())).c_str());
        return kExitIo;
    }
    return status;
}

std::string HintFor(const Message& question)
{
    const std::optional<StressQuestion> kind = StressQuestionOf(question);
    if (kind == StressQuestion::WallRatio)
        return "--keep-shape yes|no";
    if (kind == StressQuestion::PositionAtOuterRadius)
        return "--r-is-r2 yes|no";
    return Tr("an answer");
}

// An answer typed on the terminal: y or n, yes or no in any case, はい or いいえ; blanks around
// it do not count.
std::optional<int> AnswerOfLine(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    std::string lower(line);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "y" || lower == "yes" || lower == "はい")
        return kAnswerYes;
    if (lower == "n" || lower == "no" || lower == "いいえ")
        return kAnswerNo;
    return std::nullopt;
}

// Asks on the terminal until an answer or the end of the input.
std::optional<int> AskOnTerminal(const Message& question)
{
    for (;;) {
        std::fprintf(stderr, "%s %s %s ", question.title.c_str(), MessageText(question).c_str(),
                     Tr("[y/n, はい/いいえ]"));
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        if (const std::optional<int> answer = AnswerOfLine(line))
            return answer;
    }
}

int RunCase(const Invocation& invocation)
{
    if (const std::optional<std::string> missing = MissingOption(invocation)) {
        // A value the interface refuses (an unknown unit, ...) is the more telling error; nothing
        // is asked on the way.
        const Outcome probe = Evaluate(invocation.calculator, invocation.values);
        return Usage(probe.kind == Outcome::Kind::Error ? probe.error : *missing, invocation.json);
    }
    Asker ask;
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO))
        ask = AskOnTerminal;
    const Outcome outcome = Evaluate(invocation.calculator, invocation.values, ask);
    Output out(stdout);
    switch (outcome.kind) {
    case Outcome::Kind::Result:
        break;
    case Outcome::Kind::Message:
        std::fprintf(stderr, "%s %s\n", outcome.message.title.c_str(), MessageText(outcome.message).c_str());
        break;
    case Outcome::Kind::Question:
        std::fprintf(stderr, "%s %s\ntesvali-calc: %s\n", outcome.message.title.c_str(),
                     MessageText(outcome.message).c_str(),
                     Format(Tr("unanswered; give %s"), HintFor(outcome.message).c_str()).c_str());
        break;
    case Outcome::Kind::Error:
        return Usage(outcome.error, invocation.json);
    }
    out.Buffer() =
        invocation.json ? JsonOutput(outcome, invocation.formula) : PlainOutput(outcome, invocation.formula);
    return Finish(out, ExitStatusOf(outcome));
}

void AppendHeader(std::string& out, Calculator calculator)
{
    for (const std::string_view column : ResultColumns(calculator)) {
        out += ',';
        out += column;
    }
    out += "\r\n";
}

int RunSweep(const Invocation& invocation)
{
    const SweepRange& range = *invocation.sweep;
    Values values = invocation.values;
    values[range.field] = range.Text(0);
    const Outcome first = Evaluate(invocation.calculator, values);
    if (first.kind == Outcome::Kind::Error)
        return Usage(first.error, false);
    if (const std::optional<std::string> missing = MissingOption(invocation))
        return Usage(*missing, false);

    Output out(stdout);
    std::string& buffer = out.Buffer();
    buffer += FieldName(range.field);
    AppendHeader(buffer, invocation.calculator);
    bool allResults = true;
    for (long i = 0; i < range.count; ++i) {
        values[range.field] = range.Text(i);
        const Outcome outcome = i == 0 ? first : Evaluate(invocation.calculator, values);
        allResults = allResults && outcome.kind == Outcome::Kind::Result;
        AppendCsvField(buffer, values[range.field]);
        buffer += ',';
        AppendResultFields(buffer, invocation.calculator, outcome);
        buffer += "\r\n";
        out.MaybeFlush();
        if (out.Failed())
            break;
    }
    return Finish(out, allResults ? kExitResult : kExitRefused);
}

// A batch is read, evaluated and written in chunks of rows: one thread reads the records and
// writes the chunks out in input order, the others evaluate them. Each chunk's text depends on
// its rows alone, so the output is the same whatever the number of threads.
// Each chunk on cache lines of its own: the workers append to their chunks' texts row by row,
// and neighbouring slots written by two threads would share a line.
struct alignas(std::hardware_destructive_interference_size) BatchChunk {
    static constexpr std::size_t kRows = 1024;
    // The plain lines' bytes a chunk is given at most, and the fill that makes it full (its rows
    // take about as long as kRows records).
    static constexpr std::size_t kLineBytes = 64 * 1024;
    static constexpr std::size_t kFullLineBytes = 32 * 1024;
    // The chunk's input in order: stretches of plain lines, as read, and records read one by one.
    struct Piece {
        bool stretch;
        std::size_t begin, end; // a stretch: its bytes in lines; a record: its index in records
        long line;              // a stretch: the line of its first byte
    };
    std::vector<Piece> pieces;
    std::string lines;
    std::vector<CsvReader::Record> records; // grown as records come, up to kRows, and reused
    std::size_t count = 0;
    CsvReader::Record spare; // a stretch's line that the common row's way does not take
    std::string text;        // the output rows
    bool allResults = true;

    void Clear()
    {
        pieces.clear();
        lines.clear();
        count = 0;
    }
    bool Full() const { return count == kRows || lines.size() >= kFullLineBytes; }
};

class BatchRows {
public:
    // A column without a field is the user's own, passed through.
    BatchRows(Calculator calculator, const std::vector<std::optional<Field>>& columns, const Values& defaults)
        : calculator_(calculator), columns_(columns), defaults_(ViewsOf(defaults))
    {
    }

    // Fills the chunk's text from its input.
    void Evaluate(BatchChunk& chunk) const
    {
        // The fields no column names keep the defaults; the others view the row's cells.
        ValueViews values = defaults_;
        chunk.text.clear();
        bool allResults = true;
        for (const BatchChunk::Piece& piece : chunk.pieces) {
            if (!piece.stretch) {
                allResults = AppendRow(chunk.text, chunk.records[piece.begin], values) && allResults;
                continue;
            }
            // Each line of a stretch ends with an LF; a blank one is no row.
            const char* p = chunk.lines.data() + piece.begin;
            const char* const end = chunk.lines.data() + piece.end;
            for (long line = piece.line; p != end; ++line) {
                const char* stop = std::find(p, end, '\n');
                if (stop != p)
                    allResults =
                        AppendLine(chunk.text, line, std::string_view(p, stop), chunk.spare, values) &&
                        allResults;
                p = stop + 1;
            }
        }
        chunk.allResults = allResults;
    }

private:
    static void AppendLineNumber(std::string& text, long line)
    {
        char number[24];
        text.append(number, std::to_chars(number, number + sizeof number, line).ptr);
    }

    // One output row of a plain ASCII line; whether it has a result.
    bool AppendLine(std::string& text, long line, std::string_view fields, CsvReader::Record& spare,
                    ValueViews& values) const
    {
        AppendLineNumber(text, line);
        if (PlainFieldsInto(fields, values))
            return AppendPlainFields(text, fields, values);
        spare.line = line;
        spare.error.clear();
        spare.plain = true;
        spare.plainText.assign(fields);
        spare.ascii = true;
        spare.split = false;
        return AppendGeneral(text, spare, values);
    }

    // One output row; whether it has a result.
    bool AppendRow(std::string& text, CsvReader::Record& record, ValueViews& values) const
    {
        AppendLineNumber(text, record.line);
        if (!record.split && record.ascii && PlainFieldsInto(record.plainText, values))
            return AppendPlainFields(text, record.plainText, values);
        return AppendGeneral(text, record, values);
    }

    // The common row, a plain ASCII line with the header's number of fields, which passes every
    // test of the general way: its fields are viewed in the line itself. The fields are counted
    // as they are found; another number of them leaves the row to the general way, which sets
    // every column's value again.
    bool AppendPlainFields(std::string& text, std::string_view fields, const ValueViews& values) const
    {
        text += ',';
        text += fields; // written as it was read: no field needs quotes
        return AppendOutcome(text, values);
    }

    // The rest of a row whose line number is written, the general way.
    bool AppendGeneral(std::string& text, CsvReader::Record& record, ValueViews& values) const
    {
        CsvReader::SplitFields(record); // here, on the thread that evaluates the row
        std::string error;
        if (!record.error.empty()) {
            error = Tr(record.error.c_str());
        } else if (record.fields.size() != columns_.size()) {
            error = Format(Tr("%zu fields where the header has %zu"), record.fields.size(), columns_.size());
        } else if (!record.ascii &&
                   !std::ranges::all_of(record.fields, [](const std::string& f) { return IsUtf8(f); })) {
            error = Tr("not UTF-8");
        } else if (!record.ascii && std::ranges::any_of(record.fields, [](const std::string& f) {
                       return f.find('\0') != f.npos;
                   })) {
            error = Tr("a NUL byte in a field"); // no text a box takes, and it would end the text
        } else {
            for (std::size_t k = 0; k < columns_.size(); ++k) {
                const std::string& cell = record.fields[k];
                if (columns_[k]) {
                    const Field field = *columns_[k];
                    values[field] = cell.empty() ? defaults_[field] : std::string_view(cell);
                }
                if (!record.plain) {
                    text += ',';
                    AppendCsvField(text, cell);
                }
            }
            // The fields of a plain record need no quotes: written as they were read.
            if (record.plain) {
                text += ',';
                text += record.plainText;
            }
            return AppendOutcome(text, values);
        }
        Outcome bad;
        bad.kind = Outcome::Kind::Error;
        bad.error = std::move(error);
        text.append(columns_.size(), ',');
        text += ',';
        AppendResultFields(text, calculator_, bad);
        text += "\r\n";
        return false;
    }

    // The fields of a plain line into the values; false when it has not the header's number.
    bool PlainFieldsInto(std::string_view line, ValueViews& values) const
    {
        if (columns_.empty())
            return false;
        const char* field = line.data();
        const char* const end = field + line.size();
        const std::size_t last = columns_.size() - 1;
        for (std::size_t k = 0;; ++k) {
            const char* comma = std::find(field, end, ',');
            if (columns_[k]) {
                const Field name = *columns_[k];
                values[name] = comma == field
                                   ? defaults_[name]
                                   : std::string_view(field, static_cast<std::size_t>(comma - field));
            }
            if (k == last)
                return comma == end;
            if (comma == end)
                return false;
            field = comma + 1;
        }
    }

    // The rest of a row whose input columns are written: the outcome of its values.
    bool AppendOutcome(std::string& text, const ValueViews& values) const
    {
        thread_local Outcome outcome;
        EvaluateRow(calculator_, values, outcome);
        text += ',';
        AppendResultFields(text, calculator_, outcome);
        text += "\r\n";
        return outcome.kind == Outcome::Kind::Result;
    }

    Calculator calculator_;
    const std::vector<std::optional<Field>>& columns_;
    const ValueViews defaults_; // viewing the invocation's values
};

// Chunks go round a fixed ring of slots, so memory stays flat: the reading thread fills a free
// slot and queues it, a worker evaluates it, and whichever thread finishes a chunk writes out the
// oldest chunks that are done, in order, unless another thread is writing them already. So the
// reading thread only reads (the output's copy into the system, as long as the reading, would
// otherwise stand in its way at eight jobs); while every slot is in use it evaluates a queued
// chunk itself, and waits for a slot only when none is queued. The reading thread is one of the
// N that evaluate, beside N - 1 workers: N threads on N cores, none of them waiting for a core.
// Four slots a thread: a thread that loses its core for a while to another program holds up the
// oldest chunk, and the others go on with the slots ahead of it meanwhile.
template <typename Read, typename Write>
void RunInParallel(int jobs, const BatchRows& rows, const Read& read, const Write& write)
{
    const std::size_t slotCount = 4 * static_cast<std::size_t>(jobs);
    std::vector<BatchChunk> slots(slotCount);
    // Under the mutex: which slots are done, the queue, the sequence numbers (written up to
    // oldest, read up to next), whether a thread is writing and whether the output still works.
    std::vector<char> done(slotCount, 0);
    std::deque<std::size_t> queue;
    std::mutex mutex;
    std::condition_variable work, freed;
    std::size_t oldest = 0, next = 0;
    bool closing = false, writerBusy = false, writing = true;

    // Writes out the oldest chunks that are done, with the lock released while writing; another
    // thread that finishes a chunk meanwhile leaves it to this one.
    const auto writeDone = [&](std::unique_lock<std::mutex>& lock) {
        if (writerBusy)
            return;
        writerBusy = true;
        while (oldest < next && done[oldest % slotCount]) {
            const std::size_t slot = oldest % slotCount;
            const bool writeIt = writing;
            lock.unlock();
            const bool written = !writeIt || write(slots[slot]);
            lock.lock();
            if (!written)
                writing = false; // the output failed: what is left is read and dropped
            done[slot] = 0;
            ++oldest;
            freed.notify_one();
        }
        writerBusy = false;
    };
    // Evaluates a queued chunk, with the lock released, and writes what is done.
    const auto evaluateOne = [&](std::unique_lock<std::mutex>& lock) {
        const std::size_t slot = queue.front();
        queue.pop_front();
        lock.unlock();
        rows.Evaluate(slots[slot]);
        lock.lock();
        done[slot] = 1;
        writeDone(lock);
    };

    std::vector<std::thread> workers;
    for (int k = 0; k < jobs - 1; ++k)
        workers.emplace_back([&] {
            std::unique_lock lock(mutex);
            for (;;) {
                work.wait(lock, [&] { return closing || !queue.empty(); });
                if (queue.empty())
                    return;
                evaluateOne(lock);
            }
        });

    std::unique_lock lock(mutex);
    while (writing) {
        if (next - oldest == slotCount) {
            // Every slot in use: no core stands idle behind the oldest chunk.
            if (!queue.empty())
                evaluateOne(lock);
            else
                freed.wait(lock, [&] { return next - oldest < slotCount; });
            continue;
        }
        BatchChunk& chunk = slots[next % slotCount]; // free: no other thread touches it
        lock.unlock();
        const bool more = read(chunk);
        lock.lock();
        if (!more)
            break;
        queue.push_back(next % slotCount);
        ++next;
        work.notify_one();
    }
    while (!queue.empty())
        evaluateOne(lock);
    freed.wait(lock, [&] { return oldest == next; });
    closing = true;
    lock.unlock();
    work.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

int RunBatch(const Invocation& invocation)
{
    std::FILE* input = stdin;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
    if (invocation.file != "-") {
        file.reset(std::fopen(invocation.file.c_str(), "rb"));
        if (!file) {
            std::fprintf(
                stderr, "tesvali-calc: %s\n",
                Format(Tr("cannot open %s: %s"), invocation.file.c_str(), std::strerror(errno)).c_str());
            return kExitIo;
        }
        input = file.get();
    }
    bool readFailed = false;
    CsvReader reader([input, &readFailed](char* buffer, std::size_t size) {
        const std::size_t n = std::fread(buffer, 1, size, input);
        if (n == 0 && std::ferror(input))
            readFailed = true;
        return n;
    });
    const Calculator calculator = invocation.calculator;

    CsvReader::Record record;
    std::vector<std::optional<Field>> columns; // nothing: the user's own column, passed through
    std::vector<std::string> names;
    if (reader.Next(record)) {
        if (!record.error.empty())
            return Usage(Format(Tr("line %ld (the header): %s"), record.line, Tr(record.error.c_str())),
                         false);
        std::array<bool, kFieldCount> seen{};
        for (const std::string& name : record.fields) {
            const std::optional<Field> field = FieldOfName(calculator, name);
            if (!field) {
                if (const std::string refusal = PassThroughColumnRefusal(calculator, name); !refusal.empty())
                    return Usage(refusal, false);
            } else if (seen[*field]) {
                return Usage(Format(Tr("column '%s' twice in the header"), name.c_str()), false);
            } else {
                seen[*field] = true;
            }
            columns.push_back(field);
            names.push_back(name);
        }
    }

    Output out(stdout);
    std::string& buffer = out.Buffer();
    buffer += "line";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        buffer += ',';
        if (columns[k])
            buffer += FieldName(*columns[k]);
        else
            AppendCsvField(buffer, names[k]);
    }
    AppendHeader(buffer, calculator);

    const BatchRows rows{calculator, columns, invocation.values};
    bool allResults = true;
    // Plain lines are taken in stretches, which the thread that evaluates them cuts into rows:
    // the reading thread, which no other can help, only finds where the stretches end. Any
    // other record is read on its own.
    const auto read = [&reader](BatchChunk& chunk) {
        chunk.Clear();
        while (!chunk.Full()) {
            const std::size_t begin = chunk.lines.size();
            long line = 0;
            if (reader.NextPlainLines(chunk.lines, BatchChunk::kLineBytes - begin, line)) {
                if (!chunk.pieces.empty() && chunk.pieces.back().stretch)
                    chunk.pieces.back().end = chunk.lines.size(); // the lines go on
                else
                    chunk.pieces.push_back({true, begin, chunk.lines.size(), line});
            } else {
                if (chunk.count == chunk.records.size())
                    chunk.records.emplace_back();
                if (!reader.NextUnsplit(chunk.records[chunk.count]))
                    break;
                chunk.pieces.push_back({false, chunk.count, chunk.count, 0});
                ++chunk.count;
            }
        }
        return !chunk.pieces.empty();
    };
    const auto write = [&out, &allResults](BatchChunk& chunk) {
        out.Write(chunk.text);
        allResults = allResults && chunk.allResults;
        return !out.Failed();
    };
    if (invocation.jobs == 1) {
        BatchChunk chunk;
        while (read(chunk)) {
            rows.Evaluate(chunk);
            if (!write(chunk))
                break;
        }
    } else {
        RunInParallel(invocation.jobs, rows, read, write);
    }
    if (readFailed) {
        out.Flush();
        std::fprintf(stderr, "tesvali-calc: %s\n",
                     Format(Tr("cannot read %s"), invocation.file.c_str()).c_str());
        return kExitIo;
    }
    return Finish(out, allResults ? kExitResult : kExitRefused);
}

} // namespace

int CalcMain(int argc, char** argv)
{
    SetUpWords();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "code")
        return CodeCommand(args);
    if (!args.empty() && (args[0] == "run" || args[0] == "check"))
        return CaseFileCommand(args);
    const bool json = std::ranges::find(args, std::string_view("--json")) != args.end();
    const auto parsed = ParseArguments(args);
    if (const std::string* error = std::get_if<std::string>(&parsed))
        return Usage(*error, json);
    const Invocation& invocation = std::get<Invocation>(parsed);
    switch (invocation.command) {
    case Invocation::Command::Help: {
        Output out(stdout);
        out.Buffer() = Format(Tr(kHelp), StressCodeList(" ").c_str()) + CaseFileHelp();
        return Finish(out, kExitResult);
    }
    case Invocation::Command::Version: {
        Output out(stdout);
        out.Buffer() = std::string("tesvali-calc ") + kVersion + "\n";
        return Finish(out, kExitResult);
    }
    case Invocation::Command::Verify: {
        Output out(stdout);
        const int status = RunVerify(out.Buffer());
        return Finish(out, status);
    }
    case Invocation::Command::Batch:
        return RunBatch(invocation);
    case Invocation::Command::Case:
        return invocation.sweep ? RunSweep(invocation) : RunCase(invocation);
    }
    return kExitUsage;
}
