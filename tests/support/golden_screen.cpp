/*
 * Compares the headless screen with a text file that a person can read and edit. The screen is
 * taken as characters and attributes, and the same structure is read back from the file, where a
 * legend gives each attribute a letter. Writing and reading have to agree on the form: a change to
 * the headings, the legend line or the colour names in one needs the same change in the other and
 * new golden files. With JOX_UPDATE_GOLDEN set to 1 the file is written instead of compared.
 */
#include "support/golden_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/headless/headless.h"

namespace viewfixture {

namespace {

// Not one of the letters below, so a masked cell cannot be taken for a colour in the attribute
// rows. In the text rows a real # looks the same.
constexpr char Masked = '#';
// The letters the legend gives out, in the order the screen first shows
// each attribute: reading row by row, the commonest colours of a screen
// tend to get the first letters.
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

constexpr const char* ColourNames[16] = {
    "black",     "blue",       "green",      "cyan",      "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

// For a and 0x13 this gives: a = cyan on blue (0x13). legendAttribute takes exactly this form
// apart again.
std::string legendLine(char letter, uint8_t attribute) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", attribute);
    return std::string(1, letter) + " = " + colourNames(attribute) + " (" + hex + ")";
}

// The attribute a legend line gives its letter, after checking that the
// names say the byte; -1 for a line that is not one.
int legendAttribute(const std::string& line) {
    // In a = cyan on blue (0x13) this finds position 16. The names are the 12 characters from 4 up
    // to there, and the digits start 4 further on.
    size_t open = line.rfind(" (0x");
    // The length is tested first because compare throws when its position is past the end of the
    // string.
    if (line.size() < 4 || line.compare(1, 3, " = ") != 0 || open == std::string::npos || line.back() != ')')
        return -1;
    char* end = nullptr;
    long attribute = std::strtol(line.c_str() + open + 4, &end, 16);
    // The number has to stop right at the closing bracket, the last character, so stray text after
    // the digits is refused.
    if (end != line.c_str() + line.size() - 1 || attribute < 0 || attribute > 0xFF) return -1;
    // Names and byte have to agree, so an edit that changes just one of them is reported instead
    // of silently taking the byte.
    if (line.compare(4, open - 4, colourNames(static_cast<uint8_t>(attribute))) != 0) return -1;
    return static_cast<int>(attribute);
}

std::string describe(int attribute) {
    // Tested before the cast, which would cut the marker down to a byte and name it as a colour.
    if (attribute == MaskedAttribute) return "a masked cell";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", attribute);
    return colourNames(static_cast<uint8_t>(attribute)) + " (" + hex + ")";
}

}  // namespace

std::string colourNames(uint8_t attribute) {
    // The shift binds tighter than the &, so this takes bits 4 to 6 as the background. 0x9E gives
    // yellow on blue, and its top bit adds blinking.
    std::string names = std::string(ColourNames[attribute & 0x0F]) + " on " + ColourNames[attribute >> 4 & 0x07];
    if ((attribute & 0x80) != 0) names += ", blinking";
    return names;
}

GoldenScreen screenNow(ScreenMask mask) {
    GoldenScreen screen;
    for (int row = 1; row <= GoldenRows; ++row) {
        std::string& text = screen.text[row - 1];
        for (int column = 1; column <= GoldenColumns; ++column) {
            // The mask hides the rest of one row, from its column to the right edge. Its row and
            // column count from 1, as the headless cells do, while the arrays count from 0.
            bool masked = row == mask.row && column >= mask.column;
            text += masked ? Masked : static_cast<char>(headless::cellChar(column, row));
            screen.attributes[row - 1][column - 1] = masked ? MaskedAttribute : headless::cellAttribute(column, row);
        }
    }
    return screen;
}

std::string goldenForm(const GoldenScreen& screen) {
    // Masked cells have their character from the start, so they never get a legend line. This
    // entry is also why the number of letters given out is the size less one.
    std::map<int, char> letterOf{{MaskedAttribute, Masked}};
    std::string legend, attributes;
    for (const auto& row : screen.attributes) {
        for (int attribute : row) {
            if (letterOf.size() > sizeof Letters - 1) {
                ADD_FAILURE() << "a screen of more colours than the legend has letters";
                return {};
            }
            // emplace leaves a known attribute with the letter it has. The first new one finds a
            // size of 1 and gets Letters[0], which is a.
            auto [at, added] = letterOf.emplace(attribute, Letters[letterOf.size() - 1]);
            if (added) legend += legendLine(at->second, static_cast<uint8_t>(attribute)) + "\n";
            attributes += at->second;
        }
        attributes += '\n';
    }
    std::string form = "text\n";
    for (const std::string& row : screen.text) form += row + "\n";
    return form + "colours\n" + legend + "attributes\n" + attributes;
}

// Each malformed part is reported as a test failure, and an empty screen is returned for it, so
// the comparison that follows will usually add failures of its own. The first message is the one
// to look at.
GoldenScreen readGoldenForm(const std::string& form) {
    GoldenScreen screen{};
    std::istringstream in(form);
    std::string line;
    auto expectLine = [&](const char* wanted) {
        if (std::getline(in, line) && line == wanted) return true;
        ADD_FAILURE() << "the golden has \"" << line << "\" where \"" << wanted << "\" belongs";
        return false;
    };
    if (!expectLine("text")) return {};
    for (std::string& text : screen.text)
        if (!std::getline(in, text) || text.size() != GoldenColumns) {
            ADD_FAILURE() << "a text row of the golden is not " << GoldenColumns << " characters";
            return {};
        }
    if (!expectLine("colours")) return {};
    // The # is entered beforehand, so a legend line that tries to give it a colour is refused as a
    // duplicate.
    std::map<char, int> attributeOf{{Masked, MaskedAttribute}};
    // If the heading is missing, the loop runs into the attribute rows or the end of the file, and
    // one of the checks reports it.
    while (std::getline(in, line) && line != "attributes") {
        int attribute = legendAttribute(line);
        if (attribute < 0 || !attributeOf.emplace(line[0], attribute).second) {
            ADD_FAILURE() << "the golden's legend line \"" << line << "\" does not name one letter's colours";
            return {};
        }
    }
    for (auto& row : screen.attributes) {
        if (!std::getline(in, line) || line.size() != GoldenColumns) {
            ADD_FAILURE() << "an attribute row of the golden is not " << GoldenColumns << " letters";
            return {};
        }
        for (int column = 0; column < GoldenColumns; ++column) {
            auto found = attributeOf.find(line[column]);
            if (found == attributeOf.end()) {
                ADD_FAILURE() << "the golden's letter '" << line[column] << "' is not in its legend";
                return {};
            }
            row[column] = found->second;
        }
    }
    // Extra lines fail the test, but the screen is complete by now and is still returned for
    // comparison.
    if (std::getline(in, line)) ADD_FAILURE() << "the golden goes on after its attributes: \"" << line << "\"";
    return screen;
}

void expectGoldenScreen(const std::string& name, ScreenMask mask) {
    const char* data = std::getenv("JOX_TEST_DATA");
    // ASSERT leaves this function alone, not the test that called it, so the caller goes on after
    // a failure here.
    ASSERT_NE(data, nullptr) << "JOX_TEST_DATA names the tests folder";
    std::string path = std::string(data) + "/view/golden/" + name + ".txt";
    GoldenScreen actual = screenNow(mask);
    const char* update = std::getenv("JOX_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the return.
        std::ofstream(path, std::ios::binary) << goldenForm(actual);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << path << " (JOX_UPDATE_GOLDEN=1 writes it)";
    std::stringstream form;
    form << in.rdbuf();
    GoldenScreen expected = readGoldenForm(form.str());
    // Counts each cell whose colour differs, but only the first ten are described one by one. With
    // 25 wrong cells there are ten messages, and the check after the loop gives the total of 25.
    int differences = 0;
    for (int row = 0; row < GoldenRows; ++row) {
        EXPECT_EQ(actual.text[row], expected.text[row]) << "text of row " << row + 1 << " differs from " << path;
        for (int column = 0; column < GoldenColumns; ++column)
            if (actual.attributes[row][column] != expected.attributes[row][column] && ++differences <= 10)
                ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << " is "
                              << describe(actual.attributes[row][column]) << " where " << path << " has "
                              << describe(expected.attributes[row][column]);
    }
    EXPECT_EQ(differences, 0) << "cells in other colours than " << path << " has";
}

}  // namespace viewfixture
