/*
 * Text too long for its field is cut without notice; appending ends in a copy.
 */
#include "core/fixed_text.h"

#include <cstring>

void copyText(char* field, size_t fieldSize, const char* text) {
    size_t length = strnlen(text, fieldSize - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void appendText(char* field, size_t fieldSize, const char* text) {
    // At most fieldSize - 1, so even a full field leaves copyText one byte for the terminator.
    size_t used = strnlen(field, fieldSize - 1);
    copyText(field + used, fieldSize - used, text);
}

void upperCase(char* text) {
    for (; *text != '\0'; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}
