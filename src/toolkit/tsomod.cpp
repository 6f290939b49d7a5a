/*
 * Defines the tso constructors, its copying and its position-indexed field access, plus the
 * constructor of the xObj row holder. Each constructor other than the copy constructor first
 * resets every field through initAll and then stores its arguments. copyFrom walks the numbered
 * fields through getString/setString and getInteger/setInteger, so their position ranges (1..19
 * and 1..10) must match the switch and the arrays. Assignment copies the same fields as the copy
 * constructor and then clears sl, sl2, ob and boo explicitly. xObj's constructor only stores the
 * pointers it is given.
 */
#include "tsomod.h"

tso::tso() { initAll(); }
tso::tso(const QByteArray& u1_) { initAll(); u1 = u1_; }
tso::tso(const QByteArray& u1_, bool b) { initAll(); u1 = u1_; boo = b; }
tso::tso(const QString& a, const QString& b, const QString& c) { initAll(); s1 = a; s2 = b; s3 = c; }
tso::tso(const QString& a, const QString& b, const QString& c, int n1, int n2)
{
    initAll();
    s1 = a; s2 = b; s3 = c; i1 = n1; i2 = n2;
}
tso::tso(_xmlNode* n) { initAll(); no = n; }
tso::tso(_xmlDoc* d) { initAll(); doo = d; }
tso::tso(_xmlDoc* d, const QString& a, const QString& b, const QString& c)
{
    initAll();
    doo = d; s1 = a; s2 = b; s3 = c;
}
tso::tso(_xmlNode* n, int n1, const QString& a) { initAll(); no = n; i1 = n1; s1 = a; }
tso::tso(_xmlNode* n, int n1, const QString& a, const QString& b, const QString& c, const QString& d)
{
    initAll();
    no = n; i1 = n1; s1 = a; s2 = b; s3 = c; s4 = d;
}
tso::tso(int n1) { initAll(); i1 = n1; }
tso::tso(int n1, int n2) { initAll(); i1 = n1; i2 = n2; }
tso::tso(int n1, int n2, int n3, int n4, int n5)
{
    initAll();
    i1 = n1; i2 = n2; i3 = n3; i4 = n4; i5 = n5;
}
tso::tso(int n1, int n2, int n3, int n4, int n5, int n6, int n7)
{
    initAll();
    i1 = n1; i2 = n2; i3 = n3; i4 = n4; i5 = n5; i6 = n6; i7 = n7;
}
tso::tso(StrList* l) { initAll(); sl = l; }
tso::tso(const QString& a, const QString& b, const QString& c, int n1, int n2, int n3, int n4, int n5)
{
    initAll();
    s1 = a; s2 = b; s3 = c;
    i1 = n1; i2 = n2; i3 = n3; i4 = n4; i5 = n5;
}
tso::tso(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e, bool bo)
{
    initAll();
    s1 = a; s2 = b; s3 = c; s4 = d; s5 = e; boo = bo;
}
tso::tso(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
         int n1, int n2, int n3, int n4, int n5)
{
    initAll();
    s1 = a; s2 = b; s3 = c; s4 = d; s5 = e;
    i1 = n1; i2 = n2; i3 = n3; i4 = n4; i5 = n5;
}
tso::tso(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
         const QString& f, int n1, int n2, int n3, int n4, int n5)
{
    initAll();
    s1 = a; s2 = b; s3 = c; s4 = d; s5 = e; s6 = f;
    i1 = n1; i2 = n2; i3 = n3; i4 = n4; i5 = n5;
}
tso::tso(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
         const QString& f, const QString& g, const QString& h, const QString& k,
         int n1, int n2, int n3, int n4, int n5)
{
    initAll();
    s1 = a; s2 = b; s3 = c; s4 = d; s5 = e; s6 = f; s7 = g; s8 = h; s9 = k;
    i1 = n1; i2 = n2; i3 = n3; i4 = n4; i5 = n5;
}

// sl, sl2, ob and boo are not copied; they keep their member initialisers (none and false) because
// copyFrom skips them.
tso::tso(const tso& other) { copyFrom(other); }

tso& tso::operator=(const tso& other)
{
    // The guard makes self-assignment a no-op; without it, the four fields below would be cleared
    // on the object itself.
    if (this != &other) {
        copyFrom(other);
        // An assigned object may hold earlier values, so these four are reset here to give the
        // same result as the copy constructor.
        sl = nullptr;
        sl2 = nullptr;
        ob = nullptr;
        boo = false;
    }
    return *this;
}

void tso::copyFrom(const tso& o)
{
    // Copies by position, so a field added to getString/setString or getInteger/setInteger is also
    // copied only once these loop bounds cover it.
    for (int p = 1; p <= 19; ++p)
        setString(p, o.getString(p));
    u1 = o.u1;
    for (int p = 1; p <= 10; ++p)
        setInteger(p, o.getInteger(p));
    no = o.no;
    doo = o.doo;
}

void tso::initAll()
{
    boo = false;
    sl = nullptr;
    for (int p = 1; p <= 19; ++p)
        setString(p, QString());
    for (int p = 1; p <= 10; ++p)
        setInteger(p, -1);
    no = nullptr;
    doo = nullptr;
}

int tso::getInteger(int pos) const
{
    switch (pos) {
    case 1: return i1;
    case 2: return i2;
    case 3: return i3;
    case 4: return i4;
    case 5: return i5;
    case 6: return i6;
    case 7: return i7;
    case 8: return i8;
    case 9: return i9;
    case 10: return i10;
    default: return 0;
    }
}

void tso::setInteger(int pos, int val)
{
    switch (pos) {
    case 1: i1 = val; break;
    case 2: i2 = val; break;
    case 3: i3 = val; break;
    case 4: i4 = val; break;
    case 5: i5 = val; break;
    case 6: i6 = val; break;
    case 7: i7 = val; break;
    case 8: i8 = val; break;
    case 9: i9 = val; break;
    case 10: i10 = val; break;
    default: break;
    }
}

QString tso::getString(int pos) const
{
    // Maps pos 1..19 to the members through index pos - 1; for example, pos 3 reads f[2], which is
    // s3.
    const QString* f[] = {&s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10,
                          &s11, &s12, &s13, &s14, &s15, &s16, &s17, &s18, &s19};
    return pos >= 1 && pos <= 19 ? *f[pos - 1] : QString();
}

void tso::setString(int pos, const QString& val)
{
    QString* f[] = {&s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10,
                    &s11, &s12, &s13, &s14, &s15, &s16, &s17, &s18, &s19};
    // Positions outside 1..19 change nothing, matching getString, which returns an empty text for
    // them.
    if (pos >= 1 && pos <= 19)
        *f[pos - 1] = val;
}

xObj::xObj(QWidget* pn_, QLineEdit* le_, QPushButton* bt_, QLineEdit* ed_, QCheckBox* chb_, QComboBox* cob_,
           QLabel* st_, QWidget* sh_)
    : le(le_), ed(ed_), bt(bt_), cob(cob_), chb(chb_), st(st_), pn(pn_), sh(sh_)
{
}
