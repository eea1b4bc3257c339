// DialogParts.cpp - the button row of the framework's windows.
#include "design/dialogs/DialogParts.h"

#include "design/dialogs/FieldText.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kvdesign {

QList<QPushButton *> addButtonRow(QBoxLayout &layout, QWidget *form,
                                  std::initializer_list<std::pair<const char *, int>> buttons,
                                  int defaultButton) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        auto *button = named<QPushButton>(form, name);
        button->setText(captionText(caption));
        button->setDefault(made.size() == defaultButton);
        row->addWidget(button);
        made.append(button);
    }
    layout.addLayout(row);
    return made;
}

} // namespace kvdesign
