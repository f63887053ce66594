// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "record/children.h"

class QListWidget;
class QPushButton;

namespace tavik {

// The adults' part of the record window, 「おうちの方・先生」: the children of
// this computer in their order, with their pictures and answers, and adding,
// renaming and removing a child. Removing asks for the child's name to be
// typed, in a box that shows the name, the picture and the answers, so that
// nobody removes a child by a slip; the folder goes to the trash.
class ChildrenPanel final : public QWidget {
  Q_OBJECT
 public:
  // The modal boxes, answered by the tests without a dialog.
  struct Boxes {
    // A name typed; nothing when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                         const QString& text)>
        askName;
    // The removal's box: the child's name, picture and answers, and what was
    // typed into it; nothing when cancelled.
    std::function<std::optional<QString>(const QString& name, const QPixmap& picture,
                                         qint64 answers)>
        confirmRemoval;
    std::function<void(const QString& message)> errorBox;
  };

  ChildrenPanel(QString dataFolder, Boxes boxes, QWidget* parent = nullptr);

  QListWidget* list() const { return childList_; }

 public slots:
  void reload();
  void addChild();
  void renameChild();
  void removeChild();

 private:
  std::optional<Child> selected() const;
  void showFault(const ChildList& children, const QString& name);
  static Boxes qtBoxes(QWidget* parent);

  QString data_;
  Boxes boxes_;
  QListWidget* childList_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* renameButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
};

}  // namespace tavik
