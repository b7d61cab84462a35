// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/words.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <optional>
#include <vector>

namespace {

constexpr const char* kDomain = "tesvali-calc";
bool g_translated = false;

bool IsSet(const char* value)
{
    return value && *value;
}

bool IsCLocale(std::string_view name)
{
    return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("POSIX.");
}

std::optional<CalcLanguage> LanguageOfName(std::string_view name)
{
    if (name.starts_with("en"))
        return CalcLanguage::English;
    if (name.starts_with("ja"))
        return CalcLanguage::Japanese;
    return std::nullopt;
}

} // namespace

CalcLanguage LanguageOfEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                   const char* lang)
{
    const char* locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : IsSet(lang) ? lang : "";
    if (!*locale || IsCLocale(locale))
        return CalcLanguage::Japanese; // gettext, too, ignores LANGUAGE in the C locale
    if (IsSet(language)) {
        std::string_view list = language;
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            if (const auto chosen = LanguageOfName(list.substr(0, colon)))
                return *chosen;
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    return LanguageOfName(locale).value_or(CalcLanguage::Japanese);
}

void SetUpWords()
{
    if (LanguageOfEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG")) == CalcLanguage::English)
        return; // the message ids are the English texts
    // gettext finds a catalogue only under a locale of messages other than C; C.UTF-8 is always
    // there (glibc builds it in), and LANGUAGE then names the catalogue whatever is installed.
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8"))
        return;
    // The system's own words (strerror) come in Japanese too, in UTF-8 rather than as "?".
    std::setlocale(LC_CTYPE, "C.UTF-8");
    setenv("LANGUAGE", "ja", 1);
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const std::filesystem::path directory = program.parent_path().parent_path() / "share" / "locale";
    bindtextdomain(kDomain, directory.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    g_translated = true;
}

const char* Tr(const char* msgid)
{
    return g_translated ? dgettext(kDomain, msgid) : msgid;
}

std::string Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}
