#pragma once

namespace ui {

// Shows the database-wait cursor while it lives; the normal cursor comes back
// however the scope ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active = false;
};

} // namespace ui
