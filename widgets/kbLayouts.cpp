// The two key layouts of the on-screen keyboard.
#include "widgets/kb.h"

// K takes each typed character from the first byte of its label, so a key types what it shows.
#define K(c, s) {c, (c)[0], s, (s)[0]}
// A position with no button whose characters typesChar still accepts from a hardware keyboard.
#define HIDDEN(c, s) {nullptr, c, nullptr, s}
// An empty position: no button, and character 0, which keyEvent refuses.
#define NONE {nullptr, 0, nullptr, 0}

// Each row has 14 positions; shorter rows are padded with NONE.
const kb::layout kb::fullKeys = {
    {HIDDEN('`', '~'), K("1", "!"), K("2", "@"), K("3", "#"), K("4", "$"), K("5", "%"), K("6", "^"),
     K("7", "&"), K("8", "*"), K("9", "("), K("0", ")"), K("-", "_"), K("=", "+"), HIDDEN(8, 8)},
    {NONE, K("q", "Q"), K("w", "W"), K("e", "E"), K("r", "R"), K("t", "T"), K("y", "Y"),
     K("u", "U"), K("i", "I"), K("o", "O"), K("p", "P"), K("[", "{"), K("]", "}"), K("\\", "|")},
    {K("a", "A"), K("s", "S"), K("d", "D"), K("f", "F"), K("g", "G"), K("h", "H"), K("j", "J"),
     K("k", "K"), K("l", "L"), K(";", ":"), K("'", "\""), HIDDEN(13, 13), NONE, NONE},
    {K("z", "Z"), K("x", "X"), K("c", "C"), K("v", "V"), K("b", "B"), K("n", "N"), K("m", "M"),
     K(",", "<"), K(".", ">"), K("/", "?"), HIDDEN('\'', '"'), HIDDEN(13, 13), NONE, HIDDEN(' ', ' ')},
};

// Digits type the same character with or without shift, and several punctuation positions are
// hidden, so those can come only from a hardware keyboard.
const kb::layout kb::alphaKeys = {
    {NONE, K("1", "1"), K("2", "2"), K("3", "3"), K("4", "4"), K("5", "5"), K("6", "6"),
     K("7", "7"), K("8", "8"), K("9", "9"), K("0", "0"), K("-", "_"), NONE, HIDDEN(8, 8)},
    {NONE, K("q", "Q"), K("w", "W"), K("e", "E"), K("r", "R"), K("t", "T"), K("y", "Y"),
     K("u", "U"), K("i", "I"), K("o", "O"), K("p", "P"), HIDDEN('[', '{'), HIDDEN(']', '}'),
     HIDDEN('\\', '|')},
    {K("a", "A"), K("s", "S"), K("d", "D"), K("f", "F"), K("g", "G"), K("h", "H"), K("j", "J"),
     K("k", "K"), K("l", "L"), HIDDEN(';', ':'), HIDDEN('\'', '"'), HIDDEN(13, 13), NONE, NONE},
    {K("z", "Z"), K("x", "X"), K("c", "C"), K("v", "V"), K("b", "B"), K("n", "N"), K("m", "M"),
     HIDDEN(',', ','), K(".", "."), HIDDEN('/', '?'), HIDDEN('\'', '"'), HIDDEN(13, 13), NONE,
     HIDDEN(' ', ' ')},
};
