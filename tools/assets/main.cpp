// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures and icons and synthesises its sounds, and
// writes them into a source tree:
//   assets/                 mascot.bmp maru1.bmp batu1.bmp p.wav maru1.wav batu1.wav
//   window/resources/       app-icon-32.png help-glyph.png print-glyph.png
//   packaging/icons/        NxN/tavik.png for the desktop menu, scalable/tavik.svg
// Usage: tavik-assets [SOURCE_ROOT]   (default: the tree this tool was built from)

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

#include "tools/assets/drawing.h"
#include "tools/assets/pictures.h"
#include "tools/assets/sounds.h"

namespace {

bool ensure(const QString& dir) {
  if (QDir().mkpath(dir)) return true;
  std::fprintf(stderr, "tavik-assets: cannot create %s\n", qPrintable(dir));
  return false;
}

bool reportTime(bool ok, const QString& path) {
  std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

// The feedback pictures as 24-bit Windows bitmaps, drawn pixel for pixel.
bool saveBitmap(const assets::Drawing& d, const QString& path) {
  const QImage image = assets::render(d, 80).convertToFormat(QImage::Format_RGB32);
  return reportTime(image.save(path, "BMP"), path);
}

bool savePng(const assets::Drawing& d, int pixels, const QString& path) {
  return reportTime(assets::render(d, pixels).save(path, "PNG"), path);
}

bool saveText(const QString& text, const QString& path) {
  QFile f(path);
  bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
  if (ok) ok = f.write(text.toUtf8()) >= 0;
  return reportTime(ok, path);
}

}  // namespace

int main(int argc, char** argv) {
  // Text is never drawn, but QPainter wants a GUI application; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVIK_SOURCE_DIR);

  const QString assetsDir = root + "/assets";
  const QString resources = root + "/window/resources";
  const QString icons = root + "/packaging/icons";
  bool ok = ensure(assetsDir) && ensure(resources) && ensure(icons + "/scalable");

  ok = saveBitmap(assets::mascot(), assetsDir + "/mascot.bmp") && ok;
  ok = saveBitmap(assets::maru(), assetsDir + "/maru1.bmp") && ok;
  ok = saveBitmap(assets::batu(), assetsDir + "/batu1.bmp") && ok;

  ok = reportTime(assets::writeWav(assetsDir + "/p.wav", assets::click()), assetsDir + "/p.wav") && ok;
  ok = reportTime(assets::writeWav(assetsDir + "/maru1.wav", assets::chime()),
              assetsDir + "/maru1.wav") && ok;
  ok = reportTime(assets::writeWav(assetsDir + "/batu1.wav", assets::buzzer()),
              assetsDir + "/batu1.wav") && ok;

  const assets::Drawing icon = assets::appIcon();
  ok = savePng(icon, 32, resources + "/app-icon-32.png") && ok;
  ok = savePng(assets::helpGlyph(), 33, resources + "/help-glyph.png") && ok;
  ok = savePng(assets::printGlyph(), 33, resources + "/print-glyph.png") && ok;

  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString dir = QString("%1/%2x%2").arg(icons).arg(size);
    ok = ensure(dir) && savePng(icon, size, dir + "/tavik.png") && ok;
  }
  ok = saveText(assets::toSvg(icon), icons + "/scalable/tavik.svg") && ok;

  return ok ? 0 : 1;
}
