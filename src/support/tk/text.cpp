/*
 * Converts text between real UTF-8 and Tcl's internal form with Tcl's DString conversions through
 * one cached utf-8 encoding. new_text and text_of skip the conversion for NUL-free ASCII, and
 * split_list builds on both. Each path runs init_tcl_library first, directly or through
 * utf8_encoding.
 */
#include "support/tk/text.hpp"

#include "support/tk/tcl_library.hpp"

#include <limits>
#include <stdexcept>

namespace tk {

namespace {

// The encoding is looked up once and kept for the life of the process.
Tcl_Encoding utf8_encoding() {
    // If the lookup throws, the static stays uninitialised and the next call tries again.
    static Tcl_Encoding encoding = [] {
        init_tcl_library();
        Tcl_Encoding e = Tcl_GetEncoding(nullptr, "utf-8");
        if (e == nullptr) {
            throw std::runtime_error("Tcl has no utf-8 encoding");
        }
        return e;
    }();
    return encoding;
}

// Tcl takes lengths as int, so a text over INT_MAX bytes throws std::length_error rather than
// being cut.
int checked_length(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("text too long for Tcl");
    }
    return static_cast<int>(text.size());
}

}  // namespace

std::string to_tcl_form(std::string_view utf8) {
    Tcl_DString converted;
    Tcl_ExternalToUtfDString(utf8_encoding(), utf8.data(), checked_length(utf8), &converted);
    std::string result(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

std::string from_tcl_form(std::string_view tcl_form) {
    Tcl_DString converted;
    Tcl_UtfToExternalDString(utf8_encoding(), tcl_form.data(), checked_length(tcl_form),
                             &converted);
    std::string result(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

namespace {

// Tcl holds plain ASCII without NUL exactly as UTF-8 does, so such a text
// (most option names, paths of widgets, numbers) crosses without conversion.
bool same_in_both_forms(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0 || byte >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

Tcl_Obj* new_text(std::string_view utf8) {
    if (same_in_both_forms(utf8)) {
        // This path skips utf8_encoding(), so the library set-up is done here instead.
        init_tcl_library();
        return Tcl_NewStringObj(utf8.data(), checked_length(utf8));
    }
    const std::string tcl_form = to_tcl_form(utf8);
    return Tcl_NewStringObj(tcl_form.data(), checked_length(tcl_form));
}

std::string text_of(Tcl_Obj* obj) {
    int length = 0;
    const char* bytes = Tcl_GetStringFromObj(obj, &length);
    const std::string_view tcl_form(bytes, static_cast<std::size_t>(length));
    // For example, "abc" returns as it is, while a text holding C0 80 goes through from_tcl_form
    // and comes out with a real NUL.
    if (same_in_both_forms(tcl_form)) {
        return std::string(tcl_form);
    }
    return from_tcl_form(tcl_form);
}

std::vector<std::string> split_list(std::string_view list) {
    init_tcl_library();
    Tcl_Obj* obj = new_text(list);
    // The reference keeps obj alive while Tcl reads it as a list and its elements are copied out;
    // the matching release frees it.
    Tcl_IncrRefCount(obj);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    // A null interpreter leaves no message, so the error names the input text instead.
    if (Tcl_ListObjGetElements(nullptr, obj, &count, &elements) != TCL_OK) {
        Tcl_DecrRefCount(obj);
        throw std::runtime_error("not a Tcl list: " + std::string(list));
    }
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back(text_of(elements[i]));
    }
    Tcl_DecrRefCount(obj);
    return items;
}

}  // namespace tk
