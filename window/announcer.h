// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace tavik {

// Speaks short texts through the screen reader without moving the keyboard
// focus and without anything a sighted learner would see: the problem as it
// comes, the judgements, the score, the revealed answer.
//
// A screen reader speaks the text changes of the focused control only, so the
// status line's own text updates are not enough. Where Qt has announcement
// events (6.8 on) the texts go out as those. Before that, they go out as a
// notification inside the status line: an empty, zero-sized child that is
// named for the text and shown, which a screen reader speaks at once, and
// without a role name because it sits in a status bar.
//
// Texts given while the program handles one key or click are spoken as one,
// in order, once that handling is done: each new utterance would cut off the
// one before it, and the focus has moved where the key rules put it by then.
class Announcer final : public QObject {
  Q_OBJECT
 public:
  // statusLine must have the status bar role and outlive the announcer.
  explicit Announcer(QWidget& statusLine);

  void announce(const QString& text);

 signals:
  // The text has gone out to the screen reader, as one utterance.
  void spoken(const QString& text);

 private:
  void speakPending();

  QWidget& statusLine_;
  QStringList pending_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  QWidget* notice_ = nullptr;
#endif
};

}  // namespace tavik
