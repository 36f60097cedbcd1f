// The setup screens by id: which class each id builds, how, and whether
// the shell follows its cs(int) requests. The one place where ids live.
#pragma once

class zkInput;

struct setupScreenRow {
    int id;
    const char* className;      // for id 33 both classes, chosen when built
    zkInput* (*make)();         // builds the screen (no parent)
    bool connectCs;             // the shell connects the screen's cs(int)
};

namespace setupScreenTable {
// The row of an id, or null for an id without a screen.
const setupScreenRow* row(int id);
// Builds the screen of an id; null for an id without a screen.
zkInput* build(int id);
// All rows, in id order; `count` rows.
const setupScreenRow* rows(int* count);
} // namespace setupScreenTable
