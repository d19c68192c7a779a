#include "commands/gtk/InternetOptionsDialog.h"

#include "base/OutsideAddresses.h"
#include "browser/BrowserControl.h"
#include "browser/NewsFeeds.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/WebViewControl.h"
#include "browser/gtk/Pane.h"
#include "browser/gtk/WindowContext.h"
#include "commands/gtk/AuxWindow.h"
#include "ui/WorkerWait.h"

namespace zelvo {

namespace {

// In the order of CookiePolicy and of the text-size levels 0 to 4.
constexpr const char* kCookieChoices[] = {"Accept all cookies", "Block third-party cookies", "Block all cookies"};
constexpr const char* kTextSizes[] = {"Smallest", "Smaller", "Medium", "Larger", "Largest"};

// The label is managed, so the container it is attached to owns it. The underscore in the text
// marks the Alt key that leads to `target`.
Gtk::Label* caption(const char* text, Gtk::Widget& target)
{
    auto* label = Gtk::make_managed<Gtk::Label>(text, true);
    label->set_xalign(0);
    label->set_mnemonic_widget(target);
    return label;
}

// A pasted address often brings a blank or a line break along.
std::string trimmedText(const Gtk::Entry& entry)
{
    std::string text = entry.get_text();
    const auto first = text.find_first_not_of(" \t\r\n");
    // With nothing but blanks `first` is npos, and substr() would throw on it.
    if (first == std::string::npos)
        return {};
    // For " a b\n" the first kept index is 1 and the last is 3, so 3 - 1 + 1 = 3 characters
    // remain: "a b".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void applyBrowserSettings(WindowContext& window, const Settings& settings)
{
    window.engine().applySettings(settings);
    // The feeds go out in their stored form, where an empty string stands for the default address.
    window.useNewsFeeds(settings.newsFeeds);
    for (PaneId id : {PaneId::Top, PaneId::Bottom}) {
        Pane& pane = window.pane(id);
        pane.webView().setHomePage(settings.homePage);
        // ExecWB() needs a variable for its last argument; the value is not read afterwards.
        int level = 0;
        pane.browser().ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, settings.textSizeLevel,
                              level);
    }
}

InternetOptionsDialog::InternetOptionsDialog(WindowContext& window) : window_(window), file_(window.configDir())
{
    set_name("frmInternetOptions");
    set_title("Internet Options");
    get_accessible()->set_name("Internet Options");
    set_transient_for(window.window());
    set_modal(true);
    set_keep_above(true);
    set_resizable(false);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    signal_realize().connect([this] { useFixedDialogBorder(*this); });
    build();
    showSettings(file_.load());
    signal_delete_event().connect([this](GdkEventAny*) {
        // A save under way decides whether the dialog closes.
        if (!saving_)
            done();
        return true;
    });
}

InternetOptionsDialog::~InternetOptionsDialog() = default;

void InternetOptionsDialog::build()
{
    root_.set_border_width(12);
    grid_.set_row_spacing(6);
    grid_.set_column_spacing(8);
    txtHomePage_.set_name("txtHomePage");
    txtHomePage_.set_hexpand(true);
    txtHomePage_.set_width_chars(40);
    txtHomePage_.get_accessible()->set_name("Home page");
    cmdUseCurrent_.set_name("cmdUseCurrent");
    cmdUseCurrent_.signal_clicked().connect([this] { useCurrentPage(); });
    grid_.attach(*caption("_Home page:", txtHomePage_), 0, 0);
    grid_.attach(txtHomePage_, 1, 0);
    grid_.attach(cmdUseCurrent_, 2, 0);

    deleteRow_.pack_start(addDeleteButton("cmdDeleteHistory", "Delete _history", engine::kBrowsingHistory, "History"),
                          Gtk::PACK_SHRINK);
    deleteRow_.pack_start(addDeleteButton("cmdDeleteCache", "Delete c_ache", engine::kBrowsingCache, "Cache"),
                          Gtk::PACK_SHRINK);
    deleteRow_.pack_start(addDeleteButton("cmdDeleteCookies", "Delete c_ookies", engine::kBrowsingCookies, "Cookies"),
                          Gtk::PACK_SHRINK);
    grid_.attach(*Gtk::make_managed<Gtk::Label>("Browsing data:", Gtk::ALIGN_START), 0, 1);
    // Two columns wide, so the row of buttons also runs under "Use current".
    grid_.attach(deleteRow_, 1, 1, 2, 1);

    cboCookies_.set_name("cboCookies");
    // shown() casts the row number straight to CookiePolicy and showSettings() selects by it. Rows
    // must therefore follow the enum with no extra entry: row 1 is read back as the policy with
    // the value 1.
    for (const char* choice : kCookieChoices)
        cboCookies_.append(choice);
    grid_.attach(*caption("Coo_kies:", cboCookies_), 0, 2);
    grid_.attach(cboCookies_, 1, 2, 2, 1);

    chkJavaScript_.set_name("chkJavaScript");
    grid_.attach(chkJavaScript_, 1, 3, 2, 1);

    cboTextSize_.set_name("cboTextSize");
    // The row number is the stored text-size level, so a new size can only go at the end without
    // shifting saved levels.
    for (const char* size : kTextSizes)
        cboTextSize_.append(size);
    grid_.attach(*caption("_Text size:", cboTextSize_), 0, 4);
    grid_.attach(cboTextSize_, 1, 4, 2, 1);

    message_.set_name("lblMessage");
    message_.set_xalign(0);
    message_.set_line_wrap(true);
    // Keeps a long reason from widening the window; it wraps instead.
    message_.set_max_width_chars(50);

    cmdOK_.set_name("cmdOK");
    cmdCancel_.set_name("cmdCancel");
    cmdOK_.signal_clicked().connect([this] { accept(); });
    cmdCancel_.signal_clicked().connect([this] { done(); });
    buttons_.set_layout(Gtk::BUTTONBOX_END);
    buttons_.set_spacing(6);
    buttons_.pack_start(cmdCancel_);
    buttons_.pack_start(cmdOK_);
    // Has to come before set_default(), which takes only a widget that can be the default.
    cmdOK_.set_can_default(true);

    buildNewsPage();
    grid_.set_border_width(8);
    pages_.set_name("tabsOptions");
    pages_.append_page(grid_, "_General", true);
    pages_.append_page(newsPage_, "_News", true);
    root_.pack_start(pages_, Gtk::PACK_SHRINK);
    root_.pack_start(message_, Gtk::PACK_SHRINK);
    root_.pack_end(buttons_, Gtk::PACK_SHRINK);
    add(root_);
    set_default(cmdOK_);
    // Shows the contents only. The window itself stays hidden until its owner shows it.
    root_.show_all();
}

// Rows count from 1 for defaultFeed() and the widget names, while the arrays and the grid count
// from 0: row 1 is "txtNewsFeed1", txtNewsFeed_[0] and grid row 0.
void InternetOptionsDialog::buildNewsPage()
{
    // Boxes and categories are paired by position, so equal counts keep the NewsCategories()
    // lookups below within range.
    static_assert(kNewsFeedCount == kCategoryCount);
    newsPage_.set_name("pageNews");
    newsPage_.set_border_width(8);
    newsGrid_.set_row_spacing(4);
    newsGrid_.set_column_spacing(8);
    auto* intro =
        Gtk::make_managed<Gtk::Label>("The address of each news category's feed (RSS or Atom):", Gtk::ALIGN_START);
    newsPage_.pack_start(*intro, Gtk::PACK_SHRINK);
    for (int row = 1; row <= kNewsFeedCount; ++row) {
        Gtk::Entry& entry = txtNewsFeed_[static_cast<std::size_t>(row - 1)];
        const std::string caption(NewsCategories()[static_cast<std::size_t>(row - 1)].caption);
        entry.set_name("txtNewsFeed" + std::to_string(row));
        entry.set_hexpand(true);
        entry.set_width_chars(44);
        // An emptied box shows the default address in grey, which is also what an empty box means
        // once saved.
        entry.set_placeholder_text(defaultFeed(row));
        entry.get_accessible()->set_name(caption + " feed");
        auto* label = Gtk::make_managed<Gtk::Label>(caption + ":", Gtk::ALIGN_START);
        label->set_mnemonic_widget(entry);
        newsGrid_.attach(*label, 0, row - 1);
        newsGrid_.attach(entry, 1, row - 1);
    }
    newsPage_.pack_start(newsGrid_, Gtk::PACK_SHRINK);
    cmdRestoreNews_.set_name("cmdRestoreNewsDefaults");
    cmdRestoreNews_.set_halign(Gtk::ALIGN_END);
    cmdRestoreNews_.signal_clicked().connect([this] { restoreNewsDefaults(); });
    newsPage_.pack_start(cmdRestoreNews_, Gtk::PACK_SHRINK);
}

std::string InternetOptionsDialog::defaultFeed(int row) const
{
    return DefaultFeedAddress(window_.addresses().newsFeeds, row);
}

// Changes the boxes only; nothing is saved or applied before OK. shown() then turns each default
// text back into an empty string.
void InternetOptionsDialog::restoreNewsDefaults()
{
    for (int row = 1; row <= kNewsFeedCount; ++row)
        txtNewsFeed_[static_cast<std::size_t>(row - 1)].set_text(defaultFeed(row));
}

// Stops at the first refused address and leaves the user at it, with the reason in message_. A
// blank box passes, since it stands for the default feed.
bool InternetOptionsDialog::checkNewsFeeds()
{
    for (int row = 1; row <= kNewsFeedCount; ++row) {
        Gtk::Entry& entry = txtNewsFeed_[static_cast<std::size_t>(row - 1)];
        const std::string text = trimmedText(entry);
        const std::string problem = text.empty() ? std::string() : feedAddressProblem(text);
        if (problem.empty())
            continue;
        const std::string caption(NewsCategories()[static_cast<std::size_t>(row - 1)].caption);
        message_.set_text("The feed address of \u201C" + caption + "\u201D is refused: " + problem);
        // The page is turned first, so the box is in view when it gets the focus.
        pages_.set_current_page(pages_.page_num(newsPage_));
        entry.grab_focus();
        return false;
    }
    return true;
}

// `kinds` picks one of the three member buttons, and whatever is neither history nor cache falls
// to the cookies button. A fourth kind needs a branch of its own, or it would relabel that button
// and give it a second click handler.
Gtk::Button& InternetOptionsDialog::addDeleteButton(const char* name, const char* text, unsigned kinds,
                                                    const char* what)
{
    Gtk::Button& button = kinds == engine::kBrowsingHistory ? cmdDeleteHistory_
        : kinds == engine::kBrowsingCache                   ? cmdDeleteCache_
                                                            : cmdDeleteCookies_;
    button.set_label(text);
    button.set_use_underline(true);
    button.set_name(name);
    // `what` is captured as a bare pointer and must outlive the button; build() passes string
    // literals.
    button.signal_clicked().connect([this, kinds, what] { deleteBrowsingData(kinds, what); });
    return button;
}

Settings InternetOptionsDialog::shown() const
{
    Settings s;
    s.homePage = txtHomePage_.get_text();
    if (s.homePage.empty())
        s.homePage = std::string(Settings::kBundledStartPage);
    // A combo box with no selected row reports -1. That is no valid policy or text size, so both
    // fall back to the value of a fresh Settings.
    const int cookies = cboCookies_.get_active_row_number();
    s.cookiePolicy = cookies >= 0 ? static_cast<CookiePolicy>(cookies) : Settings{}.cookiePolicy;
    s.javascriptEnabled = chkJavaScript_.get_active();
    const int size = cboTextSize_.get_active_row_number();
    s.textSizeLevel = size >= 0 ? size : Settings{}.textSizeLevel;
    // The default address is kept as "default", so it follows the configured service.
    for (int row = 1; row <= kNewsFeedCount; ++row) {
        std::string text = trimmedText(txtNewsFeed_[static_cast<std::size_t>(row - 1)]);
        // A cleared box and a restored one are saved alike, as an empty string. The comparison is
        // done before the text is moved from.
        s.newsFeeds[static_cast<std::size_t>(row - 1)] = text == defaultFeed(row) ? std::string() : std::move(text);
    }
    return s;
}

void InternetOptionsDialog::showSettings(const Settings& settings)
{
    txtHomePage_.set_text(settings.homePage);
    cboCookies_.set_active(static_cast<int>(settings.cookiePolicy));
    chkJavaScript_.set_active(settings.javascriptEnabled);
    cboTextSize_.set_active(settings.textSizeLevel);
    for (int row = 1; row <= kNewsFeedCount; ++row) {
        const std::string& chosen = settings.newsFeeds[static_cast<std::size_t>(row - 1)];
        // The reverse of shown(): an empty stored address appears as the default text and is read
        // back as empty. Opening the dialog and pressing OK therefore does not pin the present
        // default.
        txtNewsFeed_[static_cast<std::size_t>(row - 1)].set_text(chosen.empty() ? defaultFeed(row) : chosen);
    }
}

// Takes the address from the target pane and only fills the box; OK saves it. A pane without an
// address leaves the box as it was.
void InternetOptionsDialog::useCurrentPage()
{
    const std::string url = window_.pane(window_.targetPane()).browser().LocationURL();
    if (!url.empty())
        txtHomePage_.set_text(url);
}

void InternetOptionsDialog::deleteBrowsingData(unsigned kinds, const std::string& what)
{
    // For "History" this reads "Deleting history...", and the answer below reads "History
    // deleted."
    message_.set_text("Deleting " + Glib::ustring(what).lowercase() + "...");
    // The answer can arrive after the dialog has gone. The callback holds its own copies of the
    // watch and of `what`, and tests the watch before it touches message_.
    const LifeGuard::Watch alive = guard_.watch();
    window_.engine().clearBrowsingData(kinds, [this, alive, what](bool ok) {
        if (alive)
            message_.set_text(ok ? what + " deleted." : what + " could not be deleted.");
    });
}

bool InternetOptionsDialog::accept()
{
    if (saving_ || !checkNewsFeeds())
        return false;
    const Settings settings = shown();
    // The save flushes the file to disk, which a busy disk can make take tens
    // of ms; the window goes on meanwhile, and the dialog takes no second OK.
    saving_ = true;
    root_.set_sensitive(false);
    Result<> saved = Failure{"the save did not run"};
    const LifeGuard::Watch alive = guard_.watch();
    ui::runOnWorkerAndWait([&saved, &settings, file = file_] { saved = file.save(settings); });
    if (!alive)
        return static_cast<bool>(saved);
    saving_ = false;
    root_.set_sensitive(true);
    if (!saved) {
        message_.set_text("The settings could not be saved: " + saved.error());
        return false;
    }
    applyBrowserSettings(window_, settings);
    done();
    return true;
}

void InternetOptionsDialog::done()
{
    // The window is off the screen before the listener runs, and no member is used after onDone
    // returns.
    hide();
    if (onDone)
        onDone();
}

} // namespace zelvo
