// Lasting storage behind the files: a backend that keeps its files elsewhere (the browser's
// storage) is asked after every save, delete and preferences save, and a save it cannot make
// lasting is a failed save with the usual message.
#include <cstring>

#include "platform/backend.h"
#include "screens/sessions/sessions.h"
#include "storage/sessions/sessionfile.h"
#include "storage/settings/settings.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

namespace {
// What the stand-in storage answers, and how often it was asked.
bool storageworks = true;
int asked = 0;
bool storage()
{
    ++asked;
    return storageworks;
}

// Opens session file n as loading it would.
void opensession(int16_t n)
{
    personaldata2 row;
    ASSERT_TRUE(readsessionfile(n, &row, persondata.data));
    std::memcpy(persondata.fname, row.fname, sizeof row.fname);
    std::memcpy(persondata.lname, row.lname, sizeof row.lname);
    std::memcpy(persondata.clas, row.clas, sizeof row.clas);
    std::memcpy(persondata.passw, row.passw, sizeof row.passw);
    persondata.loaded = n;
    keepopenfile(n);
}

class LastingStorage : public SessionsFolder {
   protected:
    void SetUp() override
    {
        SessionsFolder::SetUp();
        storageworks = true;
        asked = 0;
        persisthook = storage;
    }
    void TearDown() override
    {
        persisthook = nullptr;
        SessionsFolder::TearDown();
    }
};
}  // namespace

TEST_F(LastingStorage, EverySaveDeleteAndPreferencesSaveIsMadeLasting)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    EXPECT_EQ(asked, 1);
    opensession(1);
    EXPECT_EQ(savedata(), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(saveprefs());
    EXPECT_EQ(asked, 3);
    freshprogram();
    headless::type("\rpw\r");  // the pointer row starts on STU1
    deletedata();
    EXPECT_FALSE(present("STU1"));
    EXPECT_EQ(asked, 4);
}

TEST_F(LastingStorage, ASaveTheStorageCannotKeepFails)
{
    makesession(4, "Anna", "Berg", "7b", "pw");
    opensession(4);
    storageworks = false;
    EXPECT_EQ(savedata(), 0);
    EXPECT_TRUE(showstext(298, 210, "Could not save the session", 15));
    EXPECT_EQ(persondata.loaded, 4);
    EXPECT_FALSE(saveprefs());
    // The desktop keeps its files where it writes them.
    persisthook = nullptr;
    EXPECT_EQ(savedata(), 1);
}
