// SPDX-License-Identifier: GPL-3.0-or-later
// Keys sent to the real window through the X server with xdotool (XTEST), as
// a keyboard's come, for the tests on the xcb platform. Each batch of keys
// ends with a sentinel key that a filter on the application swallows and
// counts: once it has come, every key sent before it has been handled (the
// server, and an input method too, hand keys on in the order they came).
#pragma once

#include <QDeadlineTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace tavik::testing {

inline constexpr int kXdotoolTimeoutMs = 60000;  // generous: the machine may be loaded
inline constexpr int kDeliveryTimeoutMs = 60000;
inline constexpr char kSentinelKey[] = "F12";    // marks the end of what was sent

// Runs xdotool to its end while the window goes on handling events.
inline bool xdotool(const QStringList& args) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral("xdotool"), args);
  if (!process.waitForStarted(kXdotoolTimeoutMs)) return false;
  QDeadlineTimer deadline(kXdotoolTimeoutMs);
  while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(10);
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// xdotool's key names for the digits of a number as the window shows it.
inline QStringList digitKeys(const QString& digits) {
  QStringList keys;
  for (QChar digit : digits) keys << QString(digit);
  return keys;
}

// Installed on the application, it sees each key event at the top-level
// window, where it comes first and only once: the sentinel is counted and
// kept from the window, any other key is shown to keyEvent() and goes on.
class XdotoolKeys : public QObject {
 public:
  int sentinels() const { return sentinels_; }
  // The window the last sentinel came to: the one that has the keyboard.
  const QObject* lastWindow() const { return lastWindow_; }

  // "key --delay 40 KEYS... F12" in one run of xdotool, then waits until the
  // sentinel has come through.
  bool typeKeys(const QStringList& keys, int deliveryTimeoutMs = kDeliveryTimeoutMs) {
    const int before = sentinels_;
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                               QStringLiteral("40")}
                   << keys << QString::fromLatin1(kSentinelKey)) &&
           sentinelAfter(before, deliveryTimeoutMs);
  }

  // Any xdotool command line (keys held, the mouse), then the sentinel in a
  // run of its own, and waits until it has come through.
  bool runThenSentinel(const QStringList& commands) {
    const int before = sentinels_;
    return xdotool(commands) &&
           xdotool({QStringLiteral("key"), QString::fromLatin1(kSentinelKey)}) &&
           sentinelAfter(before, kDeliveryTimeoutMs);
  }

 protected:
  virtual void keyEvent(QEvent::Type /*type*/, const QKeyEvent& /*key*/) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (!watched->isWindowType() || (type != QEvent::KeyPress && type != QEvent::KeyRelease)) {
      return false;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() != Qt::Key_F12) {
      keyEvent(type, key);
      return false;
    }
    if (type == QEvent::KeyRelease) {
      ++sentinels_;
      lastWindow_ = watched;
    }
    return true;
  }

 private:
  bool sentinelAfter(int before, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (sentinels_ == before && !deadline.hasExpired()) QTest::qWait(10);
    return sentinels_ > before;
  }

  int sentinels_ = 0;
  const QObject* lastWindow_ = nullptr;
};

}  // namespace tavik::testing
