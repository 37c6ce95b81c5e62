// The key/value text reader: loading a description into one label and looking up its fields.
#include "projection/keyval.h"

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <new>
#include <stdexcept>

#include "projection/cnum.h"
#include "projection/search_path.h"

using tv::cnum::eprintf;
using tv::cnum::report_errno;

namespace {

char upper_ascii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_number_char(char c)
{
    // The c != '\0' test is needed because strchr also finds the string's terminating null, which
    // would otherwise count as a number character and let the scans in lat_lon_keyval run past a
    // string's end.
    return std::strchr("0123456789.+-", c) != nullptr && c != '\0';
}

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Drops the '\r' of every CR-LF pair, so that files written on Windows read like
// their LF twins.
void fold_crlf(std::string &s)
{
    // Compacts in place with a write index w that never passes r: "a\r\nb" becomes "a\nb", while a
    // lone '\r' not followed by '\n' is kept.
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.size(); ++r) {
        if (s[r] == '\r' && r + 1 < s.size() && s[r + 1] == '\n')
            continue;
        s[w++] = s[r];
    }
    s.resize(w);
}

void blank_comments(std::string &s)
{
    bool in_comment = false;
    // The ';' or '#' itself stays while the rest of its line turns to blanks, so the text keeps
    // its length and line breaks and find_field still stops at the kept mark.
    for (char &c : s) {
        if (c == '\n') {
            in_comment = false;
        } else if (c == ';' || c == '#') {
            in_comment = true;
        } else if (in_comment) {
            c = ' ';
        }
    }
}

}  // namespace

std::optional<std::string> get_label_keyval(const char *path, std::FILE *stream, long length)
{
    std::FILE *fp = stream;
    if (fp == nullptr) {
        fp = path ? open_regular_file(path, "r") : nullptr;
        if (fp == nullptr) {
            if (path == nullptr)
                errno = EINVAL;
            report_errno(path ? path : "get_label_keyval");
            return std::nullopt;
        }
    }
    const char *who = path ? path : "get_label_keyval";
    // Every return after the file is open goes through finish, which closes the file only when
    // this function opened it.
    auto finish = [&](std::optional<std::string> result) {
        if (fp != stream)
            std::fclose(fp);
        return result;
    };

    if (length == 0) {
        // The file's total size is taken from ftell at its end, and the stream is moved back to
        // where it was; reading from a later position then gives fewer characters, which the
        // resize to got absorbs.
        long here = std::ftell(fp);
        if (here < 0 || std::fseek(fp, 0, SEEK_END) != 0) {
            report_errno(who);
            return finish(std::nullopt);
        }
        length = std::ftell(fp);
        if (length < 0 || std::fseek(fp, here, SEEK_SET) != 0) {
            report_errno(who);
            return finish(std::nullopt);
        }
    }
    if (length < 0) {
        errno = EINVAL;
        report_errno("get_label_keyval");
        return finish(std::nullopt);
    }
    // The limit is checked before the allocation, so an oversized file costs no memory.
    if (length > KEYVAL_MAX_LABEL) {
        errno = EFBIG;
        report_errno(who);
        return finish(std::nullopt);
    }

    std::string text;
    try {
        text.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        report_errno("get_label_keyval");
        return finish(std::nullopt);
    } catch (const std::length_error &) {
        errno = ENOMEM;
        report_errno("get_label_keyval");
        return finish(std::nullopt);
    }
    // fread may return fewer characters than asked at end of file, which is no error; only ferror
    // counts as a failure.
    std::size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), fp);
    if (std::ferror(fp)) {
        report_errno(who);
        return finish(std::nullopt);
    }
    text.resize(got);
    // Folding comes before blanking, so the '\r' of a commented line is removed rather than left
    // as a trailing blank.
    fold_crlf(text);
    blank_comments(text);
    return finish(std::move(text));
}

namespace {

std::optional<std::string> find_field(std::string_view text, const char *key,
                                      const char *default_text);

}  // namespace

std::optional<std::string> get_field_keyval(std::string_view text, const char *key,
                                            const char *default_text)
{
    if (key == nullptr)
        return std::nullopt;
    // The copies made in find_field can throw bad_alloc; it is turned into ENOMEM and no value
    // rather than an exception leaving the function.
    try {
        return find_field(text, key, default_text);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        report_errno("get_field_keyval");
        return std::nullopt;
    }
}

namespace {

std::optional<std::string> find_field(std::string_view text, const char *key,
                                      const char *default_text)
{
    // Upper-case copies make the match ignore case; only letters change, so positions in utext
    // match those in text, and the value is cut from the original text with its case kept.
    std::string ukey(key);
    std::string utext(text);
    for (char &c : ukey)
        c = upper_ascii(c);
    for (char &c : utext)
        c = upper_ascii(c);

    const std::size_t len = utext.size();
    std::size_t from = 0;
    std::size_t hit = std::string::npos;
    while (true) {
        // The key is matched as a plain substring, so the first occurrence followed directly by
        // ':' is taken, wherever it stands.
        std::size_t at = utext.find(ukey, from);
        if (at == std::string::npos)
            break;
        std::size_t i = at + ukey.size();
        if (i + 2 >= len)
            break;  // too close to the end: no later occurrence can qualify
        if (utext[i] == ':') {
            hit = i;
            break;
        }
        // With key "SCALE" in "Map Scale 2\nScale: 5", the first hit has no colon after it, so the
        // search moves one past it and then hits "Scale:".
        from = i + 1;
    }

    if (hit == std::string::npos) {
        if (default_text)
            return std::string(default_text);
        eprintf("get_field_keyval: <%s> not found\n", key);
        return std::nullopt;
    }

    std::size_t start = hit + 1;
    // Skipping newlines lets a value stand on the line after its key; the value then runs to the
    // line end or comment mark, trailing blanks included.
    while (start < len && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n'))
        ++start;
    std::size_t stop = start;
    while (stop < len && text[stop] != ';' && text[stop] != '#' && text[stop] != '\n')
        ++stop;
    return std::string(text.substr(start, stop - start));
}

}  // namespace

int boolean_keyval(const char *value, int *target)
{
    if (value == nullptr)
        return 0;
    std::string v;
    try {
        v = value;
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        report_errno("boolean_keyval");
        return 0;
    }
    for (char &c : v)
        c = upper_ascii(c);
    if (v == "Y" || v == "ON" || v == "YES" || v == "TRUE") {
        *target = 1;
        return 1;
    }
    if (v == "N" || v == "NO" || v == "OFF" || v == "FALSE") {
        *target = 0;
        return 1;
    }
    return 0;
}

int lat_lon_keyval(const char *value, const char *designators, double *target)
{
    if (value == nullptr || designators == nullptr)
        return 0;
    // strpbrk finds the first letter of the set anywhere in the value: in "45.5 N" it is the 'N'
    // at index 5.
    const char *letter = std::strpbrk(value, designators);
    if (letter == nullptr)
        return 0;
    const char hemisphere = upper_ascii(*letter);

    // Step back over blanks between the number and the letter, then over the number.
    const char *p = letter;
    // Tracing "45.5 N": p steps from 'N' onto the blank, then stops on the last '5'; the second
    // loop walks back over '.', '5' and '4' and stops at value.
    while (p > value) {
        --p;
        if (!is_space(*p))
            break;
    }
    while (p > value) {
        --p;
        if (!is_number_char(*p))
            break;
    }
    // When the walk stopped on a character that is not part of a number, p moves forward one: in
    // "lat 30N" it stops on the blank and moves to '3'.
    if (!is_number_char(*p))
        ++p;

    std::size_t run = 0;
    while (is_number_char(p[run]))
        ++run;
    // run 0 means no number stands at the spot found, as in "lat N", where p ends on the 't'.
    if (run == 0 || run >= 256)
        return 0;

    std::string number(p, run);
    double v = 0.0;
    if (!tv::cnum::read_double(number.c_str(), &v))
        return 0;
    // "45.5 S" gives -45.5; the number's own sign is kept too, so "-45.5 S" gives 45.5.
    if (hemisphere == 'S' || hemisphere == 'W')
        v = -v;
    *target = v;
    return 1;
}

int get_value_keyval(std::string_view text, const char *key, const char *format, void *target,
                     const char *default_text)
{
    std::optional<std::string> value = get_field_keyval(text, key, default_text);
    if (!value)
        return 0;
    const char *v = value->c_str();
    const std::string_view fmt(format ? format : "");

    bool ok = false;
    if (fmt == "%lat" || fmt == "%lon") {
        double *d = static_cast<double *>(target);
        // A value without a hemisphere letter, such as "-45.5", falls back to a plain number read.
        ok = lat_lon_keyval(v, fmt == "%lat" ? "NSns" : "EWew", d) == 1
             || tv::cnum::read_double(v, d);
    } else if (fmt == "%bool") {
        ok = boolean_keyval(v, static_cast<int *>(target)) == 1;
    } else if (fmt == "%lf") {
        // The literal text KEYVAL_UNINITIALIZED, given for example as default_text, marks an
        // optional field that was not given; reinit_mapx compares x0 with the KEYVAL_NOT_GIVEN it
        // produces.
        if (*value == KEYVAL_UNINITIALIZED) {
            *static_cast<double *>(target) = KEYVAL_NOT_GIVEN;
            ok = true;
        } else {
            ok = tv::cnum::read_double(v, static_cast<double *>(target));
        }
    } else if (fmt == "%f") {
        if (*value == KEYVAL_UNINITIALIZED) {
            *static_cast<float *>(target) = FLT_MAX;
            ok = true;
        } else {
            ok = tv::cnum::read_float(v, static_cast<float *>(target));
        }
    } else if (fmt == "%d") {
        ok = tv::cnum::read_int(v, static_cast<int *>(target));
    } else {
        // Any other format goes to sscanf, so the target must have the type that format names.
        ok = tv::cnum::scan_one(v, format, target);
    }

    if (!ok) {
        eprintf("get_value_keyval: can't retrieve value <%s>\n", key);
        return 0;
    }
    return 1;
}
