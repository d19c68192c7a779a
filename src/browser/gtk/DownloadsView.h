#pragma once

#include "browser/engine/Downloads.h"

#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>

namespace zelvo {

// A strip of the downloads a pane shows: name, progress and Cancel while one
// runs; the outcome and "Open folder" when it has ended. Hidden when empty.
// It grows to four rows and scrolls beyond them, so that the page keeps its
// room. It lists a hundred at most: ended ones go first, the oldest of them.
class DownloadsView : public Gtk::Box {
public:
    using Accepts = std::function<bool(const engine::Downloads::Item&)>;
    DownloadsView(engine::Downloads& downloads, Accepts accepts, const std::string& namePrefix);
    ~DownloadsView() override;

    // The row's status text and whether it is shown, for the item with this id.
    std::string statusText(engine::Downloads::Id id) const;
    bool shows(engine::Downloads::Id id) const { return rows_.count(id) > 0; }
    void cancel(engine::Downloads::Id id);

private:
    struct Row;

    void onChanged(const engine::Downloads::Item& item);
    Row& addRow(const engine::Downloads::Item& item);
    void removeRow(engine::Downloads::Id id);
    void dropOldestEnded();
    void openFolder();

    engine::Downloads& downloads_;
    Accepts accepts_;
    std::string namePrefix_;
    int token_ = 0;
    std::map<engine::Downloads::Id, std::unique_ptr<Row>> rows_;
    Gtk::ScrolledWindow scroller_;
    Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 2};
};

} // namespace zelvo
