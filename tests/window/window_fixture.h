// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the widget tests share: modal boxes answered without a dialog, a
// current directory with the pictures, sounds and help file the window reads,
// and keys delivered as the keyboard delivers them.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

#include "tests/qt_wait.h"
#include "window/dialogs.h"
#include "window/main_window.h"
#include "window/media_player.h"

namespace tavik::testing {

inline QString u(const char* text) { return QString::fromUtf8(text); }

// The error box's text for a file that cannot be opened: the message with
// the file name, and the full stop the box adds.
inline QString errorText(const char* fileName) {
  return u("ファイル %s は開けません").replace(QStringLiteral("%s"), QString::fromLatin1(fileName)) + QLatin1Char('.');
}

// Records the boxes the window opens and answers the input box from a queue;
// an empty queue cancels it.
class FakeDialogs final : public Dialogs {
 public:
  struct Asked {
    QString title, prompt, text;
  };
  QStringList errors;
  std::vector<Asked> asked;
  std::deque<std::optional<QString>> replies;

  void errorBox(QWidget* /*parent*/, const QString& text) override { errors << text; }
  std::optional<QString> inputBox(QWidget* /*parent*/, const QString& title, const QString& prompt,
                                  const QString& text) override {
    asked.push_back({title, prompt, text});
    if (replies.empty()) return std::nullopt;
    const bool cancelled = !replies.front().has_value();
    const QString reply = replies.front().value_or(QString());
    replies.pop_front();
    if (cancelled) return std::nullopt;
    return reply;
  }
};

// The colours of the test pictures, one per file, so a test can tell which
// picture the picture box shows.
inline const QColor kMascotColour{0xFF, 0xD7, 0x00};
inline const QColor kCorrectColour{0xE0, 0x20, 0x20};
inline const QColor kWrongColour{0x20, 0x40, 0xE0};

// A short mono 8-bit PCM wave file.
inline QByteArray waveBytes() {
  const QByteArray samples(800, '\x80');
  QByteArray bytes;
  const auto u32 = [&bytes](quint32 v) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&bytes](quint16 v) {
    bytes.append(static_cast<char>(v & 0xFF));
    bytes.append(static_cast<char>(v >> 8));
  };
  bytes.append("RIFF");
  u32(static_cast<quint32>(36 + samples.size()));
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // samples per second
  u32(8000);  // bytes per second
  u16(1);     // block alignment
  u16(8);     // bits per sample
  bytes.append("data");
  u32(static_cast<quint32>(samples.size()));
  bytes.append(samples);
  return bytes;
}

inline bool writeFile(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool writePicture(const QString& name, const QColor& colour, int size = 80) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  return image.save(name, "BMP");
}

// A temporary current directory holding the program's media files.
class MediaDir {
 public:
  MediaDir() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
    writePicture(QStringLiteral("mascot.bmp"), kMascotColour);
    writePicture(QStringLiteral("maru1.bmp"), kCorrectColour);
    writePicture(QStringLiteral("batu1.bmp"), kWrongColour);
    for (const char* sound : {"p.wav", "maru1.wav", "batu1.wav"}) {
      writeFile(QString::fromLatin1(sound), waveBytes());
    }
  }
  ~MediaDir() { QDir::setCurrent(previous_); }
  MediaDir(const MediaDir&) = delete;
  MediaDir& operator=(const MediaDir&) = delete;

  static bool removeFile(const char* name) { return QFile::remove(QString::fromLatin1(name)); }

 private:
  QString previous_;
  QTemporaryDir dir_;
};

// A data folder of its own (XDG_DATA_HOME), so that the learning record a
// window keeps goes there and never into the user's.
class DataHome {
 public:
  DataHome() : previous_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
  }
  ~DataHome() {
    if (previous_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", previous_);
    }
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

  QString path() const { return dir_.path(); }

 private:
  QByteArray previous_;
  QTemporaryDir dir_;
};

template <class W = QWidget>
W* findControl(const QWidget& form, const char* name) {
  return form.findChild<W*>(QString::fromLatin1(name));
}

inline QLineEdit* lineEditNamed(const QWidget& form, const char* name) { return findControl<QLineEdit>(form, name); }

inline QString focusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

// One key pressed and released; each half goes to the widget that has the
// focus at that moment, as the keyboard delivers it.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyPress(QApplication::focusWidget(), key, modifiers);
  QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
}

// A held key repeating: a press and a release, both marked as repeats.
inline void repeatKey(Qt::Key key) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
  }
}

inline void typeText(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

// A number as the learner writes it into a box: nothing for 0.
inline QString partText(int value) { return value != 0 ? QString::number(value) : QString(); }

// Types whole part, denominator and numerator with Enter after each, from
// the whole-part box on. The last Enter asks for judgement.
inline void typeAnswer3(const QString& whole, const QString& den, const QString& num) {
  typeText(whole);
  pressKey(Qt::Key_Return);
  typeText(den);
  pressKey(Qt::Key_Return);
  typeText(num);
  pressKey(Qt::Key_Return);
}

// The colour the picture box shows at its top-left corner.
inline QColor pictureColour(const QWidget& form) {
  return findControl<QLabel>(form, "picture")->pixmap().toImage().pixelColor(0, 0);
}

inline QColor backgroundOf(const QLineEdit& box) { return box.palette().color(QPalette::Base); }
inline QColor textColour(const QLineEdit& box) { return box.palette().color(QPalette::Text); }

// The window, shown and active, in a directory with its media files.
struct WindowFixture {
  DataHome data;
  MediaDir media;
  FakeDialogs dialogs;
  std::unique_ptr<MainWindow> form;

  bool openWindow() {
    form = std::make_unique<MainWindow>(dialogs);
    form->show();
    return QTest::qWaitForWindowActive(form.get());
  }
};

// The base of the window's test classes: a fresh window, shown and active,
// for every test function, with the look-ups the tests share.
class WindowTest : public QObject {
  Q_OBJECT
 protected:
  std::unique_ptr<WindowFixture> w_;

  MainWindow& form() { return *w_->form; }
  const MainWindow& form() const { return *w_->form; }
  QString boxText(const char* name) const { return lineEditNamed(form(), name)->text(); }
  const Answer& answer() const { return w_->form->practice().current().answer; }
  QString sound() const { return findControl<MediaPlayer>(form(), "soundPlayer")->fileName(); }
  void clickButton(const char* name) { QTest::mouseClick(findControl(form(), name), Qt::LeftButton); }

 private slots:
  void init() {
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(w_->openWindow());
  }
  void cleanup() { w_.reset(); }
};

}  // namespace tavik::testing

