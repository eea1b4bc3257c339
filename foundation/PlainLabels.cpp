// PlainLabels.cpp - labels that show their texts as written.
#include "foundation/PlainLabels.h"

#include <QLabel>

namespace kv {

QLabel *NewPlainLabel(QWidget *parent, const QString &name, const QString &text) {
    auto *label = ShowingPlainText(new QLabel(parent));
    label->setObjectName(name);
    label->setText(text);
    return label;
}

} // namespace kv
