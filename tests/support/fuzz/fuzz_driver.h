#pragma once

#include <QByteArrayView>

// What a fuzz target defines; fuzz_driver.cpp gives it libFuzzer's entry points or, built
// without libFuzzer, a main that feeds it the files (or folders of files) on its command line.

// Once before the first input: an application object, when the code under test needs one.
void fuzzStart();
// One input. Whatever the bytes are, the code must not crash; a broken promise of the code
// (a refusal without a reason, a round trip that changes the data) is shown by std::abort().
void fuzzOne(QByteArrayView data);
