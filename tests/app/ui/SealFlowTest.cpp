// Encrypted password files in the desktop program: the box of the account dialog, the
// log-in before anything of an encrypted file is read, and the bar that offers to encrypt a
// file of the older form.
#include "AppFixture.h"

#include "accounts/Login.h"
#include "crypto/SealedFile.h"
#include "gui/AccountDialog.h"

#include <QCheckBox>
#include <fstream>
#include <iterator>

namespace vrx::app::testing {
namespace {

namespace fs = std::filesystem;
using Q = ScriptedQuestions;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SealBox, TickedInCreateModeOnlyAndFollowedByTheFields) {
    AccountRequest create;
    accounts::AccountDialog dlg(create);
    ASSERT_NE(dlg.sealBox(), nullptr);
    EXPECT_TRUE(dlg.sealBox()->isChecked());
    EXPECT_TRUE(dlg.fields().seal);
    dlg.sealBox()->setChecked(false);
    EXPECT_FALSE(dlg.fields().seal);

    AccountRequest update;
    update.update = true;
    accounts::AccountDialog change(update);
    EXPECT_EQ(change.sealBox(), nullptr);
}

TEST_F(AppFixture, TickedBoxSealsAndTheNextOpenAsksThePasswordFirst) {
    start();
    createAccount("anna", "pw", "cat");
    const fs::path file = paths_.defaultPasswordDir() / "anna.vrx";
    ASSERT_TRUE(crypto::looksSealed(bytesOf(file)));
    EXPECT_TRUE(w().sealBar()->isHidden());

    // The last file is opened at start: the owner's name comes from the header, a wrong
    // password gets the one message for encrypted files and counts as a failed log-in.
    start({Q::Login{{"Pw", "pw"}}});
    EXPECT_EQ(q().loginUsers, std::vector<std::string>{"anna"});
    EXPECT_EQ(q().messageTexts(),
              std::vector<std::string>{std::string(accounts::kSealedLoginFailedMessage)});
    EXPECT_EQ(w().currentUser(), "anna");
    EXPECT_EQ(text(w().failedLoginField()), "1");
    EXPECT_TRUE(crypto::looksSealed(bytesOf(file)));

    // A cancelled log-in leaves nothing open.
    start({Q::Login{{"nope"}}});
    EXPECT_TRUE(w().currentUser().empty());
}

TEST_F(AppFixture, UntickedBoxWritesTheOlderFormAndTheBarEncryptsIt) {
    start();
    q().add(Q::Account{{{"bob", "pw", "pw", "", false}}});
    w().addUser();
    const fs::path file = paths_.defaultPasswordDir() / "bob.vrx";
    ASSERT_EQ(bytesOf(file).substr(0, 3), "VRX");
    EXPECT_FALSE(w().sealBar()->isHidden());

    // "Encrypt now" asks the access password again; a wrong one converts nothing.
    q().add(Q::Login{{"PW"}});
    w().sealOpenFile();
    EXPECT_EQ(bytesOf(file).substr(0, 3), "VRX");
    EXPECT_FALSE(w().sealBar()->isHidden());
    q().add(Q::Login{{"pw"}});
    w().sealOpenFile();
    EXPECT_TRUE(crypto::looksSealed(bytesOf(file)));
    EXPECT_TRUE(w().sealBar()->isHidden());

    start({Q::Login{{"pw"}}});
    EXPECT_EQ(w().currentUser(), "bob");
    EXPECT_TRUE(w().sealBar()->isHidden());
}

TEST_F(AppFixture, DismissedOfferStaysAwayForThatFileOnly) {
    start();
    q().add(Q::Account{{{"bob", "pw", "pw", "", false}}});
    w().addUser();
    w().dismissSealOffer();
    EXPECT_TRUE(w().sealBar()->isHidden());
    start({Q::Login{{"pw"}}});
    EXPECT_EQ(w().currentUser(), "bob");
    EXPECT_TRUE(w().sealBar()->isHidden());
    EXPECT_EQ(bytesOf(paths_.defaultPasswordDir() / "bob.vrx").substr(0, 3), "VRX");

    q().add(Q::Account{{{"carl", "pw", "pw", "", false}}});
    w().addUser();
    EXPECT_FALSE(w().sealBar()->isHidden());
}

} // namespace
} // namespace vrx::app::testing
