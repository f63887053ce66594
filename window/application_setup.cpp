// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application_setup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLibraryInfo>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QToolTip>
#include <QTranslator>
#include <algorithm>
#include <string_view>

#include "window/window_texts.h"

namespace tavik {
namespace {

constexpr int kHintPauseMs = 100;
const QColor kAqua{0x00, 0xFF, 0xFF};

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The platform's style with a shorter pause before a hint shows.
class HintStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    // The boxes' buttons carry their texts alone ("OK", "キャンセル").
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// The fonts that stand in for the window's two fonts, best first. IPAPGothic
// and IPAGothic share the metrics of the proportional and the fixed-pitch
// gothic the window was drawn for; the others are what a Japanese desktop
// often has instead.
QStringList substitutesOf(std::string_view name) {
  if (name == window_texts::kScreenFont) {
    return {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
  }
  return {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")};
}

// The installed family that a font name resolves to through the
// substitutes, looked up once per name. The controls then ask for that
// family by its own name: a name the font database does not hold would be
// searched for again at every size and for every script of the texts (kanji,
// kana, Latin), at a cost of several milliseconds of start-up.
QString resolvedFamily(std::string_view name) {
  static QHash<QString, QString> resolved;
  const QString requested = fromUtf8(name);
  auto found = resolved.constFind(requested);
  if (found == resolved.cend()) {
    installScreenFontSubstitutes();
    QString family = requested;
    if (!QFontDatabase::hasFamily(requested)) {
      const QStringList substitutes = substitutesOf(name);
      const auto installed = std::find_if(substitutes.cbegin(), substitutes.cend(),
                                          [](const QString& f) { return QFontDatabase::hasFamily(f); });
      if (installed != substitutes.cend()) family = *installed;
    }
    found = resolved.insert(requested, family);
  }
  return *found;
}

QFont fontOf(std::string_view name, int pixels) {
  QFont font(resolvedFamily(name));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

void setUpApplication(QApplication& app) {
  // The name is the program's, whatever the file it was started from: the
  // learning record lives in the data folder named after it (~/.local/share/tavik).
  app.setApplicationName(QStringLiteral("tavik"));
  // The application title "ミヨル" titles the error boxes. It is not made the
  // display name: on X11 Qt would append that to every window's caption
  // ("情報 — ミヨル"), and each window's caption is its own.
  app.setApplicationVersion(fromUtf8(window_texts::kVersion));
  app.setProperty("description", fromUtf8(window_texts::kDescription));
}

void installQtTranslations() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto* translator = new QTranslator(qApp);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void installScreenFontSubstitutes() {
  for (std::string_view name : {window_texts::kScreenFont, window_texts::kFixedFont}) {
    const QString family = fromUtf8(name);
    if (QFont::substitutes(family).isEmpty()) QFont::insertSubstitutions(family, substitutesOf(name));
  }
}

QFont screenFont(int pixels) { return fontOf(window_texts::kScreenFont, pixels); }
QFont fixedFont(int pixels) { return fontOf(window_texts::kFixedFont, pixels); }

void applyHintSettings() {
  // Set before the application's default style is made, so that only one
  // style is built at start-up.
  static QPointer<QStyle> hintStyle;
  if (hintStyle == nullptr) {
    hintStyle = new HintStyle;
    QApplication::setStyle(hintStyle);
  }
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, kAqua);
  palette.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(palette);
}

}  // namespace tavik

#include "application_setup.moc"
