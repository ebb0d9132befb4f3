/*
 * Checks the exact text JsonWriter builds from a sequence of calls. Containers are opened and
 * closed in nesting order, and an object member is written either as a key followed by a value or
 * with one field call. The result is compared character by character, both indented and compact,
 * and one test breaks the call order on purpose. Formatting of single numbers and strings is
 * checked through static helpers.
 */
#include "engine/core/JsonWriter.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::JsonWriter;

TEST(JsonWriter, NestedDocumentKeepsMemberOrder) {
    JsonWriter json;
    json.beginObject();
    json.field("frame", 300);
    json.field("zeta", "first written");
    json.key("alpha");
    json.beginArray();
    json.value(1.5f);
    json.value(true);
    json.nullValue();
    json.beginObject();
    json.endObject();
    json.endArray();
    json.key("empty");
    json.beginArray();
    json.endArray();
    json.key("point");
    // An inline array stays on one line inside indented output and is closed with the ordinary
    // endArray.
    json.beginInlineArray();
    json.value(0.5f);
    json.value(-2);
    json.endArray();
    json.endObject();
    ASSERT_TRUE(json.isComplete());
    EXPECT_EQ(json.str(), "{\n"
                          "  \"frame\": 300,\n"
                          "  \"zeta\": \"first written\",\n"
                          "  \"alpha\": [\n"
                          "    1.5,\n"
                          "    true,\n"
                          "    null,\n"
                          "    {}\n"
                          "  ],\n"
                          "  \"empty\": [],\n"
                          "  \"point\": [0.5, -2]\n"
                          "}\n");

    // An indent of 0 removes all layout: no spaces, no line breaks, and not even the final newline
    // of the indented form.
    JsonWriter compact(0);
    compact.beginObject();
    compact.field("a", -1);
    compact.field("b", std::string("x"));
    compact.endObject();
    EXPECT_EQ(compact.str(), "{\"a\":-1,\"b\":\"x\"}");
}

TEST(JsonWriter, NumbersAreShortestRoundTripTextInTheCLocale) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is the shortest that still names the same float. 0.1f + 0.2f rounds to the same
    // float as 0.3f, so it prints as 0.3 and not as 0.300000012.
    const Case cases[] = {
        {0.3f, "0.3"},    {320.0f, "320"},      {-0.5f, "-0.5"},
        {1e-7f, "1e-07"}, {0.1f + 0.2f, "0.3"}, {16777216.0f, "16777216"},
    };
    // A comma-decimal locale must not leak into the output (when the machine has one).
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string behind the returned pointer, so the name is
    // copied before the switch.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const Case& c : cases) {
        EXPECT_EQ(JsonWriter::formatFloat(c.value), c.text);
        EXPECT_EQ(std::strtof(JsonWriter::formatFloat(c.value).c_str(), nullptr), c.value);
    }
    EXPECT_EQ(JsonWriter::formatDouble(0.1), "0.1");
    // JSON has no notation for NaN or infinity, so null takes their place.
    EXPECT_EQ(JsonWriter::formatFloat(std::nanf("")), "null");
    EXPECT_EQ(JsonWriter::formatDouble(std::numeric_limits<double>::infinity()), "null");
    std::setlocale(LC_ALL, saved.c_str());

    JsonWriter json(0);
    json.beginArray();
    json.value(int64_t{1} << 40);
    // This value, 2^64 - 1, has no exact double, so integers must not pass through floating point
    // on their way out.
    json.value(std::numeric_limits<uint64_t>::max());
    json.endArray();
    EXPECT_EQ(json.str(), "[1099511627776,18446744073709551615]");
}

TEST(JsonWriter, StringsAreEscapedAndUtf8PassesThrough) {
    EXPECT_EQ(JsonWriter::quote("a\"b\\c\nd\te\x01 ダンジョン"), "\"a\\\"b\\\\c\\nd\\te\\u0001 ダンジョン\"");
}

TEST(JsonWriter, MisuseIsDroppedAndTheTextStaysWellFormed) {
    JsonWriter json(0);
    json.beginObject();
    json.value(5); // no key: dropped
    json.key("k");
    json.key("k2"); // two keys in a row: the second is dropped
    // Goes to k, because the rejected k2 did not replace the pending key.
    json.value(1);
    json.endArray(); // wrong closer: ignored
    json.key("dangling");
    json.endObject(); // a key without a value becomes null
    json.value(2);    // a second top-level value: dropped
    EXPECT_EQ(json.str(), "{\"k\":1,\"dangling\":null}");
    EXPECT_TRUE(json.isComplete());
}

} // namespace
