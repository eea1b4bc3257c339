// frmDBFilter.h - the Filter Device Database dialog: five lists of the device database's
// device types, manufacturers, connector types and protocols and a descriptive string,
// showing a filter's choices and writing them back to it on OK.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kvdesign {

class cDBFilter;

class frmDBFilter : public QDialog {
    Q_OBJECT
public:
    // Fills the lists from the device database, read-only; a database that cannot be
    // read is reported and leaves the lists not yet filled empty.
    explicit frmDBFilter(const QString &deviceDatabase, QWidget *parent = nullptr);

    void setFilter(cDBFilter *filter); // `Filter`
    bool booReturn() const { return m_return; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private slots:
    void List1_Click(int n);
    void Command2_Click(int index);
    void Command3_Click(int index);

private:
    void initfrmDBFilterCaptions_();
    void fillLists(const QString &deviceDatabase);
    void applyListRules(int n);
    QString filterString(int n) const;
    void writeBack();

    cDBFilter *m_filter = nullptr;
    bool m_return = false;
    std::array<QListWidget *, 5> List1{};
    std::array<QCheckBox *, 2> chkInvert{};
    std::array<QRadioButton *, 5> optAll{}, optAny{}; // lists 2 to 4
    std::array<QWidget *, 6> Frame1{};                // the five lists' frames and the string's
    QPlainTextEdit *Text1;
    std::array<QPushButton *, 3> Command2{}, Command3{};
};

} // namespace kvdesign
