// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of scripts/benchmark-batch.sh: the least a batch of the generated stress cases can
// cost on this machine. It reads the same CSV, parses every field with std::from_chars, evaluates
// each row's formula (single-precision inputs and results, double intermediates, as the
// calculator stores them) and writes the columns of tesvali-calc batch stress (the value and the
// radius it stands at) with the same number text. No checks, no messages, no questions: only what the
// generated cases need.
//   tesvali_bench_batch_floor IN.csv > OUT.csv
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kToInternal = 9.80665; // N/mm^2 -> kgf/mm^2 by division, back by multiplication

double Field(std::string_view text)
{
    double value = NAN;
    if (!text.empty())
        std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double Single(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

struct Row {
    int code;
    double p2, p1, r2, r1, r, E, nu;
    bool surface;
};

float Evaluate(const Row& c)
{
    const double p2 = Single(c.p2 / kToInternal), p1 = Single(c.p1 / kToInternal),
                 E = Single(c.E / kToInternal);
    const double r2 = Single(c.r2), r1 = Single(c.r1), r = Single(c.r), nu = Single(c.nu);
    const double R1 = r1 * r1, R2 = r2 * r2, R = r * r, D = R2 - R1;
    double value = 0;
    if (c.surface) {
        switch (c.code) {
        case 111:
            return static_cast<float>(-c.p2);
        case 112:
            value = R2 * (p2 * -2) / D;
            break;
        case 115:
            value = R1 * -p2 / D;
            break;
        case 116:
            value = ((R1 + R2) / D - nu) * (-p2 * r2 / E);
            break;
        case 121:
            return static_cast<float>(-c.p1);
        case 122:
            value = ((r1 / r2) * (r1 / r2) + 1) * p1 / (1 - (r1 / r2) * (r1 / r2));
            break;
        case 125:
            value = R2 * p1 / D;
            break;
        case 126:
            value = ((R1 + R2) / D + nu) * (p1 * r1 / E);
            break;
        }
    } else {
        switch (c.code) {
        case 111:
            value = (R2 * -p2) * (R - R1) / (R * D);
            break;
        case 112:
            value = (R2 * -p2) * (R1 + R) / (R * D);
            break;
        case 114:
            value = (R1 + R2) * -p2 / D;
            break;
        case 115:
            value = R2 * (R1 * -p2) / (R * D);
            break;
        case 116:
            value = (R2 * -p2) * (R1 * (nu + 1) + R * (1 - nu)) / ((D * E) * r);
            break;
        case 121:
            value = (R1 * -p1) * (R2 - R) / (R * D);
            break;
        case 122:
            value = (R1 * p1) * (R2 + R) / (R * D);
            break;
        case 124:
            value = (R1 + R2) * p1 / D;
            break;
        case 125:
            value = R2 * (R1 * p1) / (R * D);
            break;
        case 126:
            value = (R1 * p1) * (R2 * (nu + 1) + R * (1 - nu)) / ((D * E) * r);
            break;
        case 131:
            value = -((R1 * p1) * (R2 - R) + (R2 * p2) * (R - R1)) / (R * D);
            break;
        case 132:
            value = ((R2 + R) * (R1 * p1) - (R2 * p2) * (R1 + R)) / (R * D);
            break;
        case 135:
            value = R2 * (R1 * (p1 - p2)) / (R * D);
            break;
        case 136:
            value =
                ((R1 * p1) * (R2 * (nu + 1) + R * (1 - nu)) - (R2 * p2) * (R1 * (nu + 1) + R * (1 - nu))) /
                ((D * E) * r);
            break;
        case 222:
            value = p1 * r1 / (r2 - r1);
            break;
        case 223:
            value = p1 * r1 / ((r2 - r1) + (r2 - r1));
            break;
        case 224:
            value = (r1 + r1) * p1 / ((r2 - r1) + (r2 - r1));
            break;
        }
    }
    const float stored = static_cast<float>(value);
    return c.code % 10 == 6 ? stored : static_cast<float>(static_cast<double>(stored) * kToInternal);
}

// The display text: seven significant digits, "E" exponents outside 1E-04 ... 9999999, -0 as 0.
void AppendDisplay(std::string& out, float value)
{
    if (value == 0.0f) {
        out += '0';
        return;
    }
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    for (char* c = buffer; c != end; ++c)
        out += *c == 'e' ? 'E' : *c;
}

void AppendShortest(std::string& out, float value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tesvali_bench_batch_floor IN.csv\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file)
        return 4;
    std::string input;
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        input.append(chunk, n);
    std::fclose(file);

    static constexpr const char* kSymbols[] = {"σr =", "σt =", "σz =", "σ =", "τr =", "u ="};
    std::string out;
    out.reserve(1 << 21);
    std::size_t pos = input.find('\n') + 1; // the header: code,p2,p1,r2,r1,r,E,nu
    out +=
        "line,code,p2,p1,r2,r1,r,E,nu,status,symbol,value,result_unit,note,single,value_r,surface,title,text,"
        "error_number\r\n";
    long line = 2;
    std::string_view fields[8];
    while (pos < input.size()) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string::npos)
            end = input.size();
        std::string_view record(input.data() + pos, end - pos);
        if (!record.empty() && record.back() == '\r')
            record.remove_suffix(1);
        pos = end + 1;
        for (int k = 0; k < 8; ++k) {
            const std::size_t comma = record.find(',');
            fields[k] = record.substr(0, comma);
            record = comma == std::string_view::npos ? std::string_view() : record.substr(comma + 1);
        }
        Row row{};
        std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), row.code);
        row.p2 = Field(fields[1]);
        row.p1 = Field(fields[2]);
        row.r2 = Field(fields[3]);
        row.r1 = Field(fields[4]);
        row.r = Field(fields[5]);
        row.E = Field(fields[6]);
        row.nu = Field(fields[7]);
        const int digit = row.code % 10;
        row.surface = std::isnan(row.r) && row.code < 130 && digit != 4;
        const float shown = Evaluate(row);

        char number[24];
        out.append(number, std::to_chars(number, number + sizeof number, line++).ptr);
        for (const std::string_view field : fields) {
            out += ',';
            out += field;
        }
        out += ",result,";
        // The displacement of the loaded surface: the outer under external pressure.
        out += !(row.surface && digit == 6) ? kSymbols[digit - 1]
               : row.code < 120             ? "外周の変位 u ="
                                            : "内周の変位 u =";
        out += ',';
        AppendDisplay(out, shown);
        out += digit == 6 ? ",mm,," : ",N/mm^2,,";
        AppendShortest(out, shown);
        // Where the value stands: a thin wall as a whole; at the surface, the loaded one (the
        // outer under external pressure) but for the hoop stress under external pressure, greatest
        // at the bore; the position-free hoop stresses at the surface they name; else the position.
        out += ',';
        if (row.code > 200) {
            out += ',';
        } else if (row.surface || digit == 4) {
            const bool outer = row.code < 120 && row.code != 112;
            AppendShortest(out, static_cast<float>(outer ? row.r2 : row.r1));
            out += outer ? ",r2" : ",r1";
        } else {
            AppendShortest(out, static_cast<float>(row.r));
            out += ',';
        }
        out += ",,,\r\n";
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 4;
}
