#pragma once
// Item objects carried by string lists, and the holder of one generated form row.
//
// tso: the general per-item object of a StrList (see strlist.h). A list owns the tso objects in
// its item slots and frees them with the item or the list; everything a tso points to (DOM node
// and document, lists, ob) belongs to somebody else.
//
// Typical uses: a result-list item has s1 = record type, s2 = record id, s3 = dictionary name;
// tokenize2SL gives s1 = source, s2 = upper-cased token.
#include <QByteArray>
#include <QString>

struct _xmlNode;
struct _xmlDoc;
class QObject;
class QWidget;
class QLineEdit;
class QPushButton;
class QComboBox;
class QCheckBox;
class QLabel;
class StrList;

class tso {
public:
    QString s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16, s17, s18, s19;
    QByteArray u1;                     // UTF-8 bytes
    qint32 i1 = -1, i2 = -1, i3 = -1, i4 = -1, i5 = -1, i6 = -1, i7 = -1, i8 = -1, i9 = -1, i10 = -1;
    _xmlNode* no = nullptr;            // libxml2 node, not owned
    _xmlDoc* doo = nullptr;            // libxml2 document, not owned
    StrList* sl = nullptr;             // not owned
    StrList* sl2 = nullptr;            // not owned
    QObject* ob = nullptr;             // not owned
    bool boo = false;

    // Every constructor but the copy constructor starts from initAll() and then stores exactly
    // the fields its arguments name.
    tso();
    explicit tso(const QByteArray& u1);
    tso(const QByteArray& u1, bool b);
    tso(const QString& s1, const QString& s2, const QString& s3);
    tso(const QString& s1, const QString& s2, const QString& s3, int i1, int i2);
    explicit tso(_xmlNode* no);
    explicit tso(_xmlDoc* xdo);
    tso(_xmlDoc* xdo, const QString& s1, const QString& s2, const QString& s3);
    tso(_xmlNode* no, int i1, const QString& s1);
    tso(_xmlNode* no, int i1, const QString& s1, const QString& s2, const QString& s3, const QString& s4);
    explicit tso(int i1);
    tso(int i1, int i2);
    tso(int i1, int i2, int i3, int i4, int i5);
    tso(int i1, int i2, int i3, int i4, int i5, int i6, int i7);
    explicit tso(StrList* sl);
    tso(const QString& s1, const QString& s2, const QString& s3, int i1, int i2, int i3, int i4, int i5);
    tso(const QString& s1, const QString& s2, const QString& s3, const QString& s4, const QString& s5, bool b);
    tso(const QString& s1, const QString& s2, const QString& s3, const QString& s4, const QString& s5,
        int i1, int i2, int i3, int i4, int i5);
    tso(const QString& s1, const QString& s2, const QString& s3, const QString& s4, const QString& s5,
        const QString& s6, int i1, int i2, int i3, int i4, int i5);
    tso(const QString& s1, const QString& s2, const QString& s3, const QString& s4, const QString& s5,
        const QString& s6, const QString& s7, const QString& s8, const QString& s9,
        int i1, int i2, int i3, int i4, int i5);
    // Copies s1-s19, u1, i1-i10, no and doo; sl, sl2, ob and boo stay none/false.
    tso(const tso& other);
    tso& operator=(const tso& other);   // same rule as the copy constructor
    virtual ~tso() = default;           // lists free derived item objects correctly

    // boo false, sl none, every s empty, every i -1, no and doo released; sl2, ob, u1 untouched.
    void initAll();
    // i<pos> for pos 1..10, 0 for any other pos.
    int getInteger(int pos) const;
    // Stores into i<pos> for pos 1..10; other positions are ignored.
    void setInteger(int pos, int val);
    // s<pos> for pos 1..19 (empty otherwise) — handy for loops over the text fields.
    QString getString(int pos) const;
    void setString(int pos, const QString& val);

private:
    void copyFrom(const tso& other);
};

// The controls of one generated form row and the node it edits. Nothing here is owned.
class xObj {
public:
    QLineEdit* le = nullptr;   // labelled edit box
    QLineEdit* ed = nullptr;   // edit box
    QPushButton* bt = nullptr;
    QComboBox* cob = nullptr;
    QCheckBox* chb = nullptr;
    QLabel* st = nullptr;      // static text
    QWidget* pn = nullptr;     // the row panel
    QWidget* sh = nullptr;     // shape
    _xmlNode* no = nullptr;
    QString xPath;

    xObj() = default;
    xObj(QWidget* pn, QLineEdit* le, QPushButton* bt, QLineEdit* ed, QCheckBox* chb, QComboBox* cob,
         QLabel* st, QWidget* sh);
};
