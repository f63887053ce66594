// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/announcer.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>

#include "window/accessible_roles.h"

namespace tavik {

Announcer::Announcer(QWidget& statusLine) : QObject(&statusLine), statusLine_(statusLine) {
  setObjectName(QStringLiteral("announcer"));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  notice_ = new QWidget(&statusLine_);
  notice_->setObjectName(QStringLiteral("spokenNotice"));
  notice_->setGeometry(0, 0, 0, 0);
  notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice_->setFocusPolicy(Qt::NoFocus);
  notice_->hide();
  setAccessibleRole(*notice_, QAccessible::Notification);
#endif
}

void Announcer::announce(const QString& text) {
  if (text.isEmpty()) return;
  if (pending_.isEmpty()) QTimer::singleShot(0, this, &Announcer::speakPending);
  pending_ << text;
}

void Announcer::speakPending() {
  if (pending_.isEmpty()) return;
  const QString text = pending_.join(QLatin1Char(' '));
  pending_.clear();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent event(&statusLine_, text);
  QAccessible::updateAccessibility(&event);
#else
  // Hidden first, so that even the same text is shown anew and spoken again.
  notice_->hide();
  notice_->setAccessibleName(text);
  notice_->show();
#endif
  emit spoken(text);
}

}  // namespace tavik
