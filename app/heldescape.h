// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QKeyEvent;

// Keeps the repeats of a held Escape from doing anything: only a new press
// of the key may undo, close a box or close the window. X repeats a held key
// as release and press pairs that carry one timestamp; Qt marks them as
// repeats only sometimes. Judged on the window system's own events, before
// anything else sees them: once an assistive technology listens, Qt's
// accessibility bridge takes every key event from the application's filters
// and delivers a copy later, without the timestamp. A swallowed repeat is
// gone for every later reader, the bridge included, and so are the releases
// of the hold after it: what remains is one press and its release.
class HeldEscape
{
public:
    // Whether a key event from the window system (a press, its shortcut
    // override or a release) is part of a held Escape beyond its first press.
    bool swallows(const QKeyEvent &event);

private:
    bool isRepeat(const QKeyEvent &event) const;

    unsigned long long m_releaseTime = 0;
    bool m_held = false;
};
