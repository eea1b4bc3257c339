// CustomizeDialog.cpp - the customise dialog of the bar.
#include "platform/bars/CustomizeDialog.h"

#include "platform/bars/Bar.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace bars {

namespace {
// The category of a bar-level tool without one of its own: the word after "mi" up to
// the next capital ("miFileOpen" -> "File").
QString categoryOf(const BarTool &tool) {
    // The tool's own category wins and the name is parsed only when that is empty. The scan starts
    // one past `start`, so a capital at the very beginning does not end the word: "miEditCopy"
    // gives start 2, end 6 and "Edit", and "zoomIn" without the prefix gives "zoom". A name of
    // just "mi" gives an empty category, as mid() past the end returns nothing.
    if (!tool.category().isEmpty())
        return tool.category();
    const QString &name = tool.name();
    qsizetype start = name.startsWith(QLatin1String("mi"), Qt::CaseInsensitive) ? 2 : 0;
    qsizetype end = start + 1;
    while (end < name.size() && !name[end].isUpper())
        ++end;
    return name.mid(start, end - start);
}

// Holds the name of the band or tool behind a list row; the visible text is a caption, which may
// differ from the name and cannot be used for lookups.
constexpr int kNameRole = Qt::UserRole;

// A box's answer; the box shows its text as written, never as rich text, which loads the
// pictures an <img> names.
int customizeBoxAnswer(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                       QMessageBox::StandardButtons buttons) {
    // The box starts with an empty text so that the real text is set only after the format has
    // become plain.
    QMessageBox box(icon, title, QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    return box.exec();
}
} // namespace

// Builds both pages, gives the three replaceable callbacks their default boxes, connects the
// signals and only then fills the lists, because the first selections made while filling rely on
// the connected handlers.
CustomizeDialog::CustomizeDialog(Bar &bar, QWidget *parent) : QDialog(parent), m_bar(bar) {
    setObjectName(QStringLiteral("frmCustomize"));
    setWindowTitle(plainCaption(word(0, "Customize")));
    setFont(bar.font());
    // Must run before the user can change a toolbar here, since Reset goes back to what is kept at
    // this point.
    bar.keepOriginalLayout();

    // The widgets are created without a parent; the tab widget and the layouts they are added to
    // take them over, so the dialog deletes them with itself.
    tabCustomize = new QTabWidget;
    tabCustomize->setObjectName(QStringLiteral("tabCustomize"));

    auto *toolbarsPage = new QWidget;
    lstToolbars = new QListWidget;
    lstToolbars->setObjectName(QStringLiteral("lstToolbars"));
    // Sets the object name, by which the button can be found, and takes the caption from the
    // customise words with an English fallback.
    const auto makeButton = [this](const char *name, int index, const char *fallback) {
        auto *button = new QPushButton(word(index, fallback));
        button->setObjectName(QLatin1String(name));
        return button;
    };
    cmdNew = makeButton("cmdNew", 4, "&New");
    cmdRename = makeButton("cmdRename", 5, "&Rename");
    cmdDelete = makeButton("cmdDelete", 6, "&Delete");
    cmdReset = makeButton("cmdReset", 7, "Re&set");
    auto *toolbarsLabel = new QLabel(word(3, "&Toolbars"));
    // The buddy makes the label's "&" key move the focus to the list.
    toolbarsLabel->setBuddy(lstToolbars);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {cmdNew, cmdRename, cmdDelete, cmdReset})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *toolbarsRow = new QHBoxLayout;
    toolbarsRow->addWidget(lstToolbars, 1);
    toolbarsRow->addLayout(buttons);
    auto *toolbarsLayout = new QVBoxLayout(toolbarsPage);
    toolbarsLayout->addWidget(toolbarsLabel);
    toolbarsLayout->addLayout(toolbarsRow);
    tabCustomize->addTab(toolbarsPage, word(1, "&Toolbars"));

    auto *commandsPage = new QWidget;
    lstCategories = new QListWidget;
    lstCategories->setObjectName(QStringLiteral("lstCategories"));
    lstCommands = new QListWidget;
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    lblDescription = new QLabel;
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    // Descriptions are shown as written, so markup in one is not interpreted.
    lblDescription->setTextFormat(Qt::PlainText);
    auto *grid = new QGridLayout(commandsPage);
    grid->addWidget(new QLabel(word(8, "Category")), 0, 0);
    grid->addWidget(new QLabel(word(9, "Commands")), 0, 1);
    grid->addWidget(lstCategories, 1, 0);
    grid->addWidget(lstCommands, 1, 1);
    grid->addWidget(new QLabel(word(10, "Description")), 2, 0, 1, 2);
    grid->addWidget(lblDescription, 3, 0, 1, 2);
    // The commands column takes the extra width when the dialog grows.
    grid->setColumnStretch(1, 1);
    tabCustomize->addTab(commandsPage, word(2, "&Commands"));

    cmdClose = new QPushButton(word(11, "Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabCustomize);
    layout->addLayout(bottom);

    // Returns the trimmed name. Cancel and a name of blanks only both come back empty, which the
    // callers take as "do nothing".
    askName = [this](const QString &title, const QString &label, const QString &start) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        // The lookup comes after setLabelText(), which is what creates the label; before it there
        // would be nothing to switch to plain text.
        if (auto *shown = dialog.findChild<QLabel *>())
            shown->setTextFormat(Qt::PlainText);
        dialog.setTextValue(start);
        dialog.setOkButtonText(plainCaption(word(14, "OK")));
        dialog.setCancelButtonText(plainCaption(word(15, "Cancel")));
        return dialog.exec() == QDialog::Accepted ? dialog.textValue().trimmed() : QString();
    };
    // Only Yes counts as consent; closing the box in another way returns False.
    confirm = [this](const QString &title, const QString &text) {
        return customizeBoxAnswer(this, QMessageBox::Question, title, text,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    tell = [this](const QString &text) {
        customizeBoxAnswer(this, QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok);
    };

    // Close has nothing to save: each change on the pages has been applied to the bar when it was
    // made, so there is no cancel either.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // Looks the band up by name rather than by a stored pointer, so a row whose band has gone does
    // nothing.
    connect(lstToolbars, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (Band *band = m_bar.band(item->data(kNameRole).toString()))
            band->setVisible(item->checkState() == Qt::Checked);
    });
    connect(lstToolbars, &QListWidget::currentRowChanged, this, [this] { showButtons(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        const QString name = askName(plainCaption(word(12, "New Toolbar")), word(13, "Toolbar Name:"), {});
        if (!name.isEmpty())
            newToolbar(name);
    });
    connect(cmdRename, &QPushButton::clicked, this, [this] {
        Band *band = selectedToolbar();
        if (!band)
            return;
        // The box starts with the present caption, the text the user sees, not with the band's
        // name.
        const QString name =
            askName(plainCaption(word(16, "Rename Toolbar")), word(13, "Toolbar Name:"), band->caption());
        if (!name.isEmpty())
            renameToolbar(*band, name);
    });
    // The title is word 18 and the question word 17: confirm takes the title first, while the
    // words list the question first.
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        if (Band *band = selectedToolbar();
            band &&
            confirm(word(18, "Delete Toolbar"), word(17, "Do you really want to delete this toolbar?")))
            deleteToolbar(*band);
    });
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        if (Band *band = selectedToolbar())
            resetToolbar(*band);
    });
    connect(lstCategories, &QListWidget::currentRowChanged, this, [this] { fillCommands(); });
    // The item is null when no command is current, for example after the list was emptied; the
    // description is then cleared.
    connect(lstCommands, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        const BarTool *tool = item ? m_bar.tool(item->data(kNameRole).toString()) : nullptr;
        lblDescription->setText(tool ? tool->description() : QString());
    });
    // The target is the toolbar selected on the first page, even though that page is hidden while
    // the user double-clicks here.
    connect(lstCommands, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (Band *band = selectedToolbar())
            addToToolbar(*band, item->data(kNameRole).toString());
    });

    // fillToolbars() blocks its list's signals and calls showButtons() itself, while
    // fillCategories() fills the commands through the row signal connected above.
    fillToolbars();
    fillCategories();
    resize(sizeHint().expandedTo(QSize(420, 320)));
}

// value() gives an empty string for an index past the end, so a short word list and a word left
// empty both lead to the fallback.
QString CustomizeDialog::word(int index, const char *fallback) const {
    const QString text = m_bar.customizeWords().value(index);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

void CustomizeDialog::fillToolbars() {
    // The selected name is read before clear() removes the rows. After a deletion the old row's
    // name finds no band, so `current` is empty and the first row is selected below.
    const QString current = selectedToolbar() ? selectedToolbar()->name() : QString();
    // Keeps the selection changes during the rebuild from reaching the handlers while the list is
    // half filled; showButtons() is therefore called explicitly at the end.
    const QSignalBlocker blocker(lstToolbars);
    lstToolbars->clear();
    for (const auto &band : m_bar.bands()) {
        if (band->type() != BandType::Toolbar)
            continue;
        auto *item = new QListWidgetItem(band->caption().isEmpty() ? band->name() : band->caption());
        item->setData(kNameRole, band->name());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(band->visible() ? Qt::Checked : Qt::Unchecked);
        lstToolbars->addItem(item);
        if (band->name() == current)
            lstToolbars->setCurrentItem(item);
    }
    if (!lstToolbars->currentItem() && lstToolbars->count() > 0)
        lstToolbars->setCurrentRow(0);
    showButtons();
}

// Categories appear in the order in which their first tool was added to the bar, each once.
// Selecting the first row triggers fillCommands().
void CustomizeDialog::fillCategories() {
    QStringList categories;
    for (const QString &name : m_bar.barToolNames()) {
        const QString category = categoryOf(*m_bar.tool(name));
        if (!categories.contains(category))
            categories.append(category);
    }
    lstCategories->addItems(categories);
    if (!categories.isEmpty())
        lstCategories->setCurrentRow(0);
}

// Derives each tool's category again with categoryOf(), the same function that filled the category
// list, so the texts match exactly.
void CustomizeDialog::fillCommands() {
    lstCommands->clear();
    const QListWidgetItem *category = lstCategories->currentItem();
    if (!category)
        return;
    for (const QString &name : m_bar.barToolNames()) {
        const BarTool *tool = m_bar.tool(name);
        if (categoryOf(*tool) != category->text())
            continue;
        // A list would show the "&" of a caption literally, so it is taken out.
        auto *item = new QListWidgetItem(tool->icon(), plainCaption(tool->caption()));
        item->setData(kNameRole, name);
        item->setToolTip(tool->description());
        lstCommands->addItem(item);
    }
}

// Rename and Delete are for toolbars the user made, Reset for the others; without a selection all
// three are disabled. The step methods test userMade() again, as they can be called without the
// buttons.
void CustomizeDialog::showButtons() {
    const Band *band = selectedToolbar();
    cmdRename->setEnabled(band && band->userMade());
    cmdDelete->setEnabled(band && band->userMade());
    cmdReset->setEnabled(band && !band->userMade());
}

// Goes through the name each time, so a row left over from a removed or renamed band yields
// nullptr instead of a dangling pointer.
Band *CustomizeDialog::selectedToolbar() const {
    const QListWidgetItem *item = lstToolbars->currentItem();
    return item ? m_bar.band(item->data(kNameRole).toString()) : nullptr;
}

// Compares with names and captions of all bands, menus included, ignoring case: "standard" is
// taken if a band is captioned "Standard". `except` lets a toolbar being renamed keep its own name
// or change only its case.
bool CustomizeDialog::nameTaken(const QString &name, const Band *except) const {
    for (const auto &band : m_bar.bands())
        if (band.get() != except &&
            (nameKey(band->name()) == nameKey(name) || nameKey(band->caption()) == nameKey(name)))
            return true;
    return false;
}

Band *CustomizeDialog::newToolbar(const QString &name) {
    if (nameTaken(name, nullptr)) {
        tell(word(19, "Toolbar name already exists"));
        return nullptr;
    }
    // addBand() returns nullptr only for an existing name, which nameTaken() has just ruled out,
    // so the result is used unchecked.
    Band *band = m_bar.addBand(name, BandType::Toolbar);
    band->setUserMade(true);
    band->setCaption(name);
    band->setVisible(true);
    fillToolbars();
    // fillToolbars() restored the former selection; the new toolbar is selected here with signals
    // on again, which also updates the buttons.
    for (int row = 0; row < lstToolbars->count(); ++row)
        if (lstToolbars->item(row)->data(kNameRole).toString() == name)
            lstToolbars->setCurrentRow(row);
    return band;
}

// A toolbar the user did not make is refused silently, a taken name with a message. Name and
// caption change together, so later checks and the list agree.
bool CustomizeDialog::renameToolbar(Band &band, const QString &newName) {
    if (!band.userMade())
        return false;
    if (nameTaken(newName, &band)) {
        tell(word(19, "Toolbar name already exists"));
        return false;
    }
    m_bar.renameBand(band.name(), newName);
    band.setCaption(newName);
    fillToolbars();
    return true;
}

void CustomizeDialog::deleteToolbar(Band &band) {
    if (!band.userMade())
        return;
    // The bar owns its bands, so `band` must not be used after this call.
    m_bar.removeBand(band.name());
    fillToolbars();
}

void CustomizeDialog::resetToolbar(Band &band) {
    if (band.userMade())
        return;
    m_bar.resetBand(band);
}

// Refuses, without a message, a band that is no toolbar, a name outside the bar's collection and a
// tool the band already has; a second double click therefore adds no duplicate.
bool CustomizeDialog::addToToolbar(Band &band, const QString &toolName) {
    if (band.type() != BandType::Toolbar || !m_bar.tool(toolName) || band.tool(toolName))
        return false;
    band.addTool(toolName);
    return true;
}

} // namespace bars
