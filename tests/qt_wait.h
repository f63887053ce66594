// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

// Waiting for something that comes later (a window manager's frame, a
// report from the audio system, a tool tip): wait up to TIMEOUT_MS
// milliseconds while events are handled, then check as QCOMPARE / QVERIFY do,
// so that a failure shows what was there at the end. Used instead of Qt's
// QTRY_* macros, whose expansion in Qt 6.8 converts its own timeout values in
// ways -Wconversion reports in every test that uses them.
#define TAVIK_TRY_COMPARE(actual, expected, timeoutMs)                                        \
  do {                                                                                        \
    static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, (timeoutMs))); \
    QCOMPARE(actual, expected);                                                               \
  } while (false)
#define TAVIK_TRY_VERIFY(condition, timeoutMs)                                        \
  do {                                                                                \
    static_cast<void>(QTest::qWaitFor([&] { return bool(condition); }, (timeoutMs))); \
    QVERIFY(condition);                                                               \
  } while (false)
