#include "window/application_setup.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <string_view>

#include "window/window_texts.h"

namespace tavik {
namespace {

constexpr int kHintPauseMs = 100;
const QColor kAqua{0x00, 0xFF, 0xFF};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The platform's style with a shorter pause before a hint shows.
class HintStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QFont FontOf(std::string_view family, int pixels) {
  QFont font(FromUtf8(family));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

void SetUpApplication(QApplication& app) {
  app.setApplicationDisplayName(FromUtf8(window_texts::kApplicationTitle));
  app.setApplicationVersion(FromUtf8(window_texts::kVersion));
  app.setProperty("description", FromUtf8(window_texts::kDescription));
}

void InstallScreenFontSubstitutes() {
  // IPAPGothic and IPAGothic share the metrics of the proportional and the
  // fixed-pitch gothic the window was drawn for; the others are what a
  // Japanese desktop often has instead.
  const QString proportional = FromUtf8(window_texts::kScreenFont);
  if (QFont::substitutes(proportional).isEmpty()) {
    QFont::insertSubstitutions(proportional,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
  }
  const QString fixed = FromUtf8(window_texts::kFixedFont);
  if (QFont::substitutes(fixed).isEmpty()) {
    QFont::insertSubstitutions(fixed,
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")});
  }
}

QFont ScreenFont(int pixels) { return FontOf(window_texts::kScreenFont, pixels); }
QFont FixedFont(int pixels) { return FontOf(window_texts::kFixedFont, pixels); }

void ApplyHintSettings() {
  if (qobject_cast<HintStyle*>(QApplication::style()) == nullptr) {
    QApplication::setStyle(new HintStyle);
  }
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, kAqua);
  palette.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(palette);
}

}  // namespace tavik

#include "application_setup.moc"
