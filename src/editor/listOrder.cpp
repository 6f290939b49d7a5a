/*
 * Switches a StrList between sorted display and its recorded arrival order, with each item's
 * position kept in the i10 of its tso.
 */
#include "listOrder.h"

#include "headwordOrder.h"
#include "tsomod.h"

#include <algorithm>
#include <climits>

void setListSorted(StrList& lb, bool on, const QString& languageLabel)
{
    // Asking for the state the list already has does nothing, so positions are never renumbered
    // twice.
    if (on == lb.sorted())
        return;
    const int n = lb.count();
    if (on) {
        for (int i = 0; i < n; ++i) {
            if (!lb.object(i))
                lb.setObject(i, new tso());
            lb.object(i)->i10 = i;
        }
        const HeadwordOrder order(languageLabel);
        lb.setOrder([order](const QString& a, const QString& b) { return order.compare(a, b); });
        lb.setSorted(true);
        return;
    }
    lb.setSorted(false);
    // Items without a tso or with a negative i10 rank last; the stable sort keeps them in their
    // present order.
    auto rank = [&lb](int i) {
        const tso* o = lb.object(i);
        return o && o->i10 >= 0 ? o->i10 : INT_MAX;
    };
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) < rank(b); });
    // order[t]: the present index of the item that belongs at t; move them there one by one.
    QList<int> at = order;
    for (int i = 0; i < n; ++i)
        at[i] = i;
    // at[k] is the original index of the item now at k; each target t looks only from t on, since
    // earlier places are settled. Example: i10 [2,0,1] gives order [1,2,0]; t=0 moves index 1 to 0
    // (at [1,0,2]), t=1 moves index 2 to 1 (at [1,2,0]), t=2 is already in place.
    for (int t = 0; t < n; ++t) {
        const int j = int(at.indexOf(order[t], t));
        if (j != t) {
            lb.move(j, t);
            at.move(j, t);
        }
    }
}
