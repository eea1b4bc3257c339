// DialogParts.cpp - the button row of the framework's windows, and Command1 buttons.
#include "design/dialogs/DialogParts.h"

#include "design/dialogs/FieldText.h"
#include "foundation/TraceGuard.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kvdesign {

// Builds the buttons that dialogs share, in two ways. addButtonRow lays a whole right-aligned row
// into a layout and returns the buttons in the order given, so callers can connect them by
// position. addCommandButton makes one numbered button whose click is passed on with its index
// under a trace.
QList<QPushButton *> addButtonRow(QBoxLayout &layout, QWidget *form,
                                  std::initializer_list<std::pair<const char *, int>> buttons,
                                  int defaultButton) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        auto *button = named<QPushButton>(form, name);
        button->setText(captionText(caption));
        // made does not hold this button yet, so its size is the button's own position; append
        // must stay after this.
        button->setDefault(made.size() == defaultButton);
        row->addWidget(button);
        made.append(button);
    }
    layout.addLayout(row);
    return made;
}

QPushButton *addCommandButton(QWidget *form, int i, QBoxLayout *buttons, QStringView module,
                              std::function<void(int)> click) {
    auto *button = new QPushButton(form);
    button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    button->setAutoDefault(false);
    if (buttons)
        buttons->addWidget(button);
    // module is captured as a view, so its characters must outlive the button.
    QObject::connect(button, &QPushButton::clicked, form, [module, i, click = std::move(click)] {
        kv::RunTraced({module, u"+Command1_Click"}, [&] { click(i); });
    });
    return button;
}

} // namespace kvdesign
