#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/util/catalogwire.h"
#include "core/util/error.h"
#include "core/online/catalog.h"
#include "server/openstorage.h"
#include "server/pgstorage.h"
#include "server/schema.h"
#include "tests/support/localcatalog.h"
#include "tests/support/testdatabase.h"
#include "tests/support/support.h"

namespace kv {
namespace {

using util::TFormFields;

struct TUser {
    std::string Name, Mail, Key;
};
const TUser Anna{"Анна", "anna@example.org", "key-anna"};
const TUser Boris{"Борис", "Boris@Example.org", "key-boris"};
const TUser Thief{"Вор", "anna@example.org", "key-thief"};  // Anna's e-mail, another key

// Every case runs on both stores: a SQLite file and a fresh PostgreSQL database.
class CatalogServerTest : public ::testing::TestWithParam<const char*> {
protected:
    test::TempDir dir;
    test::TestDatabase db{GetParam(), dir};
    std::unique_ptr<test::LocalCatalog> cat;

    void SetUp() override
    {
        KV_REQUIRE_DATABASE(db);
        cat = std::make_unique<test::LocalCatalog>(db.Location());
    }

    static TFormFields identity(const TUser& u)
    {
        return {{"appid", "Kvanta_8x20"}, {"appver", "0.1.0"}, {"cl_name", util::EscapeCatalogText(u.Name)},
                {"cl_mail", util::EscapeCatalogText(u.Mail)}, {"cl_lcid", "1049"}, {"cl_key", u.Key}};
    }
    std::vector<std::string> rows(const std::string& path, TFormFields fields) const
    {
        return util::ReadTaggedRows(cat->Post(path, fields));
    }
    // The "<error>" text of the answer, or "" when it succeeded.
    std::string error(const std::string& path, const TFormFields& fields) const
    {
        try {
            rows(path, fields);
            return {};
        } catch (const Error& e) {
            return e.what();
        }
    }
    TFormFields scriptFields(const TUser& u, std::int64_t id, const std::string& title, bool isPublic = true,
                             int del = 0) const
    {
        TFormFields f = {{"del_mode", std::to_string(del)},
                         {"scr_id", std::to_string(id)},
                         {"scr_uniapps", "0"},
                         {"scr_publics", isPublic ? "1" : "0"},
                         {"scr_title", util::EscapeCatalogText(title)},
                         {"scr_descr", util::EscapeCatalogText("Описание \"" + title + "\"")}};
        if (!del) f.emplace_back("scr_script", util::EscapeCatalogText("FLT NUMS 100\r\nSTK 1"));
        for (auto& p : identity(u)) f.push_back(p);
        return f;
    }
    std::int64_t publish(const TUser& u, const std::string& title, bool isPublic = true)
    {
        const auto r = rows("/scripts/scr_putscript.php", scriptFields(u, -1, title, isPublic));
        return std::stoll(util::RowField(r.at(0), "id_scripts"));
    }
    void rate(const TUser& u, std::int64_t id, int value, const std::string& notes = "")
    {
        TFormFields f = {{"scr_id", std::to_string(id)}, {"rate_value", std::to_string(value)},
                         {"rate_notes", util::EscapeCatalogText(notes)}};
        for (auto& p : identity(u)) f.push_back(p);
        ASSERT_EQ(util::RowField(rows("/scripts/scr_setrate.php", f).at(0), "res_code"), "0");
    }
    std::vector<std::string> list(const TUser& u, int fltid) const
    {
        TFormFields f = {{"fltid", std::to_string(fltid)}};
        for (auto& p : identity(u)) f.push_back(p);
        return rows("/scripts/scr_getlist.php", f);
    }
    // Titles of the list, in its order.
    std::vector<std::string> titles(const TUser& u, int fltid) const
    {
        std::vector<std::string> out;
        for (const std::string& r : list(u, fltid)) out.push_back(*util::DecodeBase64(util::RowField(r, "title")));
        return out;
    }
    std::map<std::string, std::string> row(const std::string& r, const std::vector<std::string>& tags) const
    {
        std::map<std::string, std::string> out;
        for (const std::string& t : tags) out[t] = util::RowField(r, t);
        return out;
    }
};

TEST_P(CatalogServerTest, PublishedScenarioIsListedAndDownloadedExactlyAndCounted)
{
    const std::string title = "Тест 'кавычки' \"двойные\" и вопрос? \\ обратная";
    const std::int64_t id = publish(Anna, title);
    ASSERT_GT(id, 0);
    cat->Now += 3600;
    const auto r = list(Boris, 1);
    ASSERT_EQ(r.size(), 1u);
    const std::map<std::string, std::string> want = {
        {"id", std::to_string(id)}, {"key_cl_name", "Анна"}, {"key_cl_mail", "anna@example.org"},
        {"key_cl_lcid", "1049"}, {"app_name", "Kvanta_8x20"}, {"app_ver", "0.1.0"}, {"app_guid", "Kvanta_8x20"},
        {"uniapps", "0"}, {"publics", "1"}, {"created", "2026-12-02 08:26:40"}, {"rating_avg", "0.000"},
        {"rating_cnt", "0"}, {"rating_you", "0"}, {"downloads", "0"}, {"last_download", ""}};
    std::vector<std::string> tags;
    for (const auto& [t, v] : want) tags.push_back(t);
    EXPECT_EQ(row(r[0], tags), want);
    EXPECT_EQ(util::DecodeBase64(util::RowField(r[0], "title")), title);
    EXPECT_EQ(util::DecodeBase64(util::RowField(r[0], "descr")), "Описание \"" + title + "\"");

    const std::string body = cat->Post("/scripts/scr_getdata.php", {{"scr_id", std::to_string(id)}});
    const auto data = util::ReadTaggedRows(body);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].rfind("<script>", 0), 0u);
    EXPECT_EQ(util::DecodeBase64(util::RowField(data[0], "script")), "FLT NUMS 100\r\nSTK 1");
    const auto after = list(Boris, 1);
    EXPECT_EQ(util::RowField(after[0], "downloads"), "1");
    EXPECT_EQ(util::RowField(after[0], "last_download"), "2026-12-02 09:26:40");
    EXPECT_EQ(error("/scripts/scr_getdata.php", {{"scr_id", "999"}}), "Сценарий #999 не найден");
}

TEST_P(CatalogServerTest, FiltersSelectByVisibilityOwnershipRatingsAndAge)
{
    publish(Anna, "A-public");
    publish(Anna, "A-private", false);
    publish(Boris, "B-hidden");
    publish(Boris, "B-rated");
    publish(Boris, "B-private", false);
    cat->Now += 2 * 86400;
    const std::int64_t fresh = publish(Boris, "B-new");
    rate(Anna, 3, -1);
    rate(Anna, 4, 4);
    rate(Anna, fresh, 0);  // removing a rating that does not exist changes nothing
    using V = std::vector<std::string>;
    const std::vector<std::pair<int, V>> cases = {
        {-1, {"B-hidden"}},
        {0, {"B-new", "B-rated", "B-hidden", "A-private", "A-public"}},
        {1, {"B-new", "B-rated", "A-private", "A-public"}},
        {2, {"A-private", "A-public"}},
        {3, {"B-new", "B-rated", "A-public"}},
        {4, {"B-rated"}},
        {5, {"B-new", "A-private", "A-public"}},
        {6, {"B-new"}},
    };
    for (const auto& [fltid, want] : cases) EXPECT_EQ(titles(Anna, fltid), want) << "fltid " << fltid;
    EXPECT_EQ(util::RowField(list(Anna, -1).at(0), "rating_you"), "-1");
    EXPECT_EQ(error("/scripts/scr_getlist.php", {{"fltid", "7"}}), "Недопустимое значение поля \"fltid\"");
}

TEST_P(CatalogServerTest, APageEndsAtItsCountOrItsBytesAndItsLastRowSaysWhereTheNextBegins)
{
    // Newest first: T6 T5 T4 T3 T2 T1 T0, each 2 title bytes and its description.
    const std::vector<int> descrBytes = {10, 10, 10, 200, 40, 40, 40};
    for (int i = 0; i < 7; ++i) {
        server::TScriptWrite w;
        w.AuthorName = Anna.Name;
        w.AuthorMail = Anna.Mail;
        w.Title = "T" + std::to_string(i);
        w.Descr = std::string(static_cast<std::size_t>(descrBytes[static_cast<std::size_t>(i)]), 'd');
        w.Script = "STK 1";
        ASSERT_EQ(server::PutScript(cat->Storage, w, Anna.Key, cat->Now + i).State, server::TWriteResult::Status::Done);
    }
    using V = std::vector<std::string>;
    const struct {
        std::int64_t PageBytes;
        std::string Offset, Limit;  // "" leaves the field out
        V Titles;
        std::string Next;  // "" when the page is the last
    } cases[] = {
        {100, "", "", {"T6", "T5", "T4"}, "3"},    // the page size ends it
        {84, "", "", {"T6", "T5"}, "2"},           // 84 bytes taken: the next would pass the limit
        {85, "", "", {"T6", "T5", "T4"}, "3"},
        {100, "3", "", {"T3"}, "4"},               // one entry over the limit still comes alone
        {100, "4", "", {"T2", "T1", "T0"}, ""},
        {100, "4", "2", {"T2", "T1"}, "6"},
        {100, "2", "1", {"T4"}, "3"},
        {100, "6", "5", {"T0"}, ""},
        {100, "7", "", {}, ""},
        {100000, "0", "9", {"T6", "T5", "T4"}, "3"},  // no more than the server's page size
    };
    for (const auto& c : cases) {
        server::TCatalogService service(cat->Storage, [&] { return cat->Now.load(); }, {}, 3, c.PageBytes);
        util::TFormFields f = {{"fltid", "1"}};
        if (!c.Offset.empty()) f.emplace_back("offset", c.Offset);
        if (!c.Limit.empty()) f.emplace_back("limit", c.Limit);
        const server::TCatalogAnswer a = service.Handle("/scripts/scr_getlist.php", util::FormEncode(f));
        const std::vector<std::string> got = util::ReadTaggedRows(a.Body);
        V titles;
        for (const std::string& r : got) titles.push_back(*util::DecodeBase64(util::RowField(r, "title")));
        const std::string where = std::to_string(c.PageBytes) + " bytes, offset " + c.Offset + ", limit " + c.Limit;
        EXPECT_EQ(titles, c.Titles) << where;
        for (std::size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i].find("next_offset"), std::string::npos) << where;
        EXPECT_EQ(got.empty() ? "" : util::RowField(got.back(), "next_offset"), c.Next) << where;
    }

    // The program's client walks the pages the server cuts and gets every entry once, in order.
    server::TCatalogService service(cat->Storage, [&] { return cat->Now.load(); }, {}, 3, 50);
    const online::TCatalogClient client(
        [&](const std::string& path, const util::TFormFields& fields) {
            return service.Handle("/" + path, util::FormEncode(fields)).Body;
        },
        {Boris.Name, Boris.Mail, Boris.Key, 1049});
    V walked;
    std::vector<std::size_t> pages;
    for (bool more = true; more;) {
        const auto page = client.LoadCatalogue(2, static_cast<int32_t>(walked.size()), 200, &more);
        pages.push_back(page.size());
        for (const auto& e : page) walked.push_back(e.Title);
    }
    EXPECT_EQ(walked, (V{"T6", "T5", "T4", "T3", "T2", "T1", "T0"}));
    EXPECT_EQ(pages, (std::vector<std::size_t>{2, 2, 3}));
}

TEST_P(CatalogServerTest, ARatingPerUserReplacesTheOldOneAndHiddenOnesDoNotCount)
{
    const std::int64_t id = publish(Anna, "Оцениваемый");
    const TUser vera{"Вера", "vera@example.org", "key-vera"};
    rate(Boris, id, 5, "Отлично & хорошо");
    rate(Boris, id, 2, "передумал");
    rate(Anna, id, 4);
    rate(vera, id, -1);
    const auto r = list(Boris, 1).at(0);
    EXPECT_EQ(util::RowField(r, "rating_avg"), "3.000");
    EXPECT_EQ(util::RowField(r, "rating_cnt"), "2");
    EXPECT_EQ(util::RowField(r, "rating_you"), "2");
    cat->Now += 60;
    rate(Anna, id, 0);
    const auto rates = rows("/scripts/scr_getrates.php", {{"scr_id", std::to_string(id)}});
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(row(rates[0], {"key_cl_name", "rate", "created", "app_name", "app_ver", "notes"}),
              (std::map<std::string, std::string>{{"key_cl_name", "Борис"}, {"rate", "2"},
                                                  {"created", "2026-12-02 08:26:40"}, {"app_name", "Kvanta_8x20"},
                                                  {"app_ver", "0.1.0"}, {"notes", "передумал"}}));
    TFormFields unknown = {{"scr_id", "999"}, {"rate_value", "3"}, {"rate_notes", ""}};
    for (auto& p : identity(Boris)) unknown.push_back(p);
    EXPECT_EQ(util::RowField(rows("/scripts/scr_setrate.php", unknown).at(0), "res_code"), "-1");
}

TEST_P(CatalogServerTest, AnotherKeyWithTheOwnersMailChangesNothing)
{
    const std::int64_t id = publish(Anna, "Чужое не трогать");
    rate(Anna, id, 5);
    const std::string before = cat->Post("/scripts/scr_getlist.php", {{"fltid", "0"}});
    const std::string keyText = "Ключ пользователя не совпадает";
    TFormFields rateThief = {{"scr_id", std::to_string(id)}, {"rate_value", "1"}, {"rate_notes", ""}};
    for (auto& p : identity(Thief)) rateThief.push_back(p);
    const std::vector<std::pair<std::string, TFormFields>> attempts = {
        {"/scripts/scr_putscript.php", scriptFields(Thief, id, "Захвачено")},
        {"/scripts/scr_putscript.php", scriptFields(Thief, id, "", true, 1)},
        {"/scripts/scr_putscript.php", scriptFields(Thief, -1, "Новое от вора")},
        {"/scripts/scr_setrate.php", rateThief},
    };
    for (const auto& [path, fields] : attempts)
        EXPECT_NE(error(path, fields).find(keyText), std::string::npos) << path;
    EXPECT_EQ(error("/scripts/scr_putscript.php", scriptFields(Boris, id, "", true, 1)),
              "Изменять и удалять можно только свои записи");
    TFormFields noKey = scriptFields(Anna, id, "Без ключа", true, 1);
    noKey.pop_back();
    EXPECT_EQ(error("/scripts/scr_putscript.php", noKey), "Не указан ключ пользователя: обновите программу");
    EXPECT_EQ(cat->Post("/scripts/scr_getlist.php", {{"fltid", "0"}}), before);
    // The owner's own key still works, in any case of the e-mail.
    TUser anna = Anna;
    anna.Mail = "ANNA@example.org";
    EXPECT_EQ(error("/scripts/scr_putscript.php", scriptFields(anna, id, "", true, 1)), "");
    EXPECT_TRUE(list(Anna, 0).empty());
}

TEST_P(CatalogServerTest, TitlesAreUniqueWithoutRegardToCaseAndAFailedWriteLeavesNoTrace)
{
    const std::int64_t id = publish(Anna, "Мой Сценарий");
    const auto check = [&](std::int64_t forId, const std::string& title) {
        return util::RowField(rows("/scripts/scr_chktitle.php",
                                   {{"scr_id", std::to_string(forId)}, {"scr_title", util::EscapeCatalogText(title)}})
                                  .at(0),
                              "ret_code");
    };
    EXPECT_EQ(check(-1, " мой сценарий "), "1");
    EXPECT_EQ(check(id, "МОЙ СЦЕНАРИЙ"), "0");
    EXPECT_EQ(check(-1, "Другой"), "0");
    // Boris's first request fails on the title: his key must not stay tied to his e-mail.
    TUser boris = Boris;
    EXPECT_EQ(error("/scripts/scr_putscript.php", scriptFields(boris, -1, "мой сценарий")),
              "Сценарий с таким названием уже существует");
    boris.Key = "another-key";
    EXPECT_GT(publish(boris, "Сценарий Бориса"), 0);
    // Replacing keeps the id and moves the creation time.
    cat->Now += 100;
    const auto r = rows("/scripts/scr_putscript.php", scriptFields(Anna, id, "Мой сценарий 2"));
    EXPECT_EQ(util::RowField(r.at(0), "id_scripts"), std::to_string(id));
    EXPECT_EQ(titles(Anna, 2), std::vector<std::string>{"Мой сценарий 2"});
    EXPECT_EQ(util::RowField(list(Anna, 2).at(0), "created"), "2026-12-02 08:28:20");
}

TEST_P(CatalogServerTest, UntrustedFieldsAreStoredLiterallyOrRefused)
{
    const std::string injection = "x'); DROP TABLE scripts; --";
    EXPECT_GT(publish(Anna, injection), 0);
    EXPECT_EQ(titles(Anna, 0), std::vector<std::string>{injection});
    struct Case {
        std::string field, value, error;
    };
    const std::vector<Case> cases = {
        {"scr_title", "bad \xC3\x28 utf8", "Недопустимые символы в поле \"scr_title\""},
        {"scr_title", "nul \\0 inside", "Недопустимые символы в поле \"scr_title\""},
        {"scr_title", std::string(1 << 20, 'x'), "Слишком длинное значение поля \"scr_title\""},
        {"scr_title", "   ", "Название сценария должно быть указано обязательно!"},
        {"cl_name", "<error>x</error>", "Недопустимые символы в поле \"cl_name\""},
        {"cl_name", "", "Имя автора должно быть указано обязательно!"},
        {"scr_publics", "2", "Недопустимое значение поля \"scr_publics\""},
        {"scr_id", "1e3", "Недопустимое значение поля \"scr_id\""},
    };
    for (const Case& c : cases) {
        TFormFields f = scriptFields(Boris, -1, "Новый");
        for (auto& [name, value] : f)
            if (name == c.field) value = c.value;
        EXPECT_EQ(error("/scripts/scr_putscript.php", f), c.error) << c.field;
    }
    for (const char* v : {"6", "-2", "", "three"}) {
        TFormFields f = {{"scr_id", "1"}, {"rate_value", v}, {"rate_notes", ""}};
        for (auto& p : identity(Boris)) f.push_back(p);
        EXPECT_EQ(error("/scripts/scr_setrate.php", f), "Недопустимое значение поля \"rate_value\"") << v;
    }
    EXPECT_EQ(titles(Anna, 0), std::vector<std::string>{injection});
    TFormFields huge = scriptFields(Boris, -1, "Огромный");
    huge.emplace_back("pad", std::string(5 << 20, 'a'));
    EXPECT_EQ(cat->Post("/scripts/scr_putscript.php", huge), "HTTP 413");
    EXPECT_EQ(cat->Post("/scripts/nothing.php", {}), "HTTP 404");
    EXPECT_EQ(titles(Anna, 0), std::vector<std::string>{injection});
}

class CatalogSystemsTest : public CatalogServerTest {
protected:
    TFormFields systemFields(const TUser& u, std::int64_t id, int nums, const std::string& list, int csize, int olap = 5,
                             int del = 0) const
    {
        TFormFields f = {{"del_mode", std::to_string(del)}, {"sys_id", std::to_string(id)},
                         {"nums", std::to_string(nums)},    {"clen", "8"},
                         {"olap", std::to_string(olap)},    {"title", util::EscapeCatalogText("Система " + std::to_string(nums))},
                         {"descr", "Покрытие"},             {"csize", std::to_string(csize)},
                         {"clist", util::EncodeBase64(util::EscapeCatalogText(list))},
                         {"url", "http://example.org/s?a=1&b=2"}};
        for (auto& p : identity(u)) f.push_back(p);
        return f;
    }
};

const std::string List9 = "01 02 03 04 05 06 07 08\r\n02 03 04 05 06 07 08 09\r\n";

TEST_P(CatalogSystemsTest, PublishedSystemIsListedDownloadedCountedAndDeletedByItsOwner)
{
    const auto put = rows("/scripts/sys_putdata.php", systemFields(Anna, -1, 9, List9, 2));
    const std::string id = util::RowField(put.at(0), "id_systems");
    ASSERT_EQ(id, "1");
    EXPECT_EQ(util::RowField(rows("/scripts/sys_putdata.php", systemFields(Boris, -1, 12, "1 2 3 4 5 6 7 12", 1)).at(0),
                             "id_systems"),
              "2");
    cat->Now += 10;
    const auto data = rows("/scripts/sys_getdata.php", {{"sys_id", id}});
    EXPECT_EQ(util::DecodeBase64(util::RowField(data.at(0), "clist")), List9);
    const auto listed = rows("/scripts/sys_getlist.php", {{"comblen", "8"}, {"maxnums", "20"}});
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(row(listed[0], {"id", "nums", "olap", "csize", "author", "cl_mail", "url", "created", "downloads",
                              "last_download"}),
              (std::map<std::string, std::string>{{"id", "1"}, {"nums", "9"}, {"olap", "5"}, {"csize", "2"},
                                                  {"author", "Анна"}, {"cl_mail", "anna@example.org"},
                                                  {"url", "http://example.org/s?a=1&b=2"},
                                                  {"created", "2026-12-02 08:26:40"}, {"downloads", "1"},
                                                  {"last_download", "2026-12-02 08:26:50"}}));
    EXPECT_EQ(util::DecodeBase64(util::RowField(listed[0], "title")), "Система 9");
    EXPECT_EQ(rows("/scripts/sys_getlist.php", {{"comblen", "8"}, {"maxnums", "10"}}).size(), 1u);
    EXPECT_NE(error("/scripts/sys_putdata.php", systemFields(Thief, 1, 9, "", 0, 5, 1)).find("Ключ пользователя"),
              std::string::npos);
    EXPECT_EQ(util::RowField(rows("/scripts/sys_putdata.php", systemFields(Anna, 1, 9, "", 0, 5, 1)).at(0), "id_systems"),
              "0");
    EXPECT_EQ(rows("/scripts/sys_getlist.php", {{"comblen", "8"}, {"maxnums", "20"}}).size(), 1u);
}

// Every way to change another user's entry, on both kinds of entries: a stranger, the owner's
// e-mail with another key, and an id nobody has. Each is refused with its own answer and leaves
// everything as it was.
TEST_P(CatalogSystemsTest, EveryChangeOfAnotherUsersEntryOrOfAMissingOneIsRefused)
{
    const std::int64_t pub = publish(Anna, "Публичный");
    const std::int64_t priv = publish(Anna, "Личный", false);
    rate(Anna, pub, 5, "свой");
    const auto sys = [&](const TUser& u, std::int64_t id, int del) {
        return systemFields(u, id, 9, del ? "" : List9, del ? 0 : 2, 5, del);
    };
    ASSERT_EQ(util::RowField(rows("/scripts/sys_putdata.php", sys(Anna, -1, 0)).at(0), "id_systems"), "1");
    rate(Boris, pub, 3);  // Boris's key is tied to his e-mail too
    const auto rateBy = [&](const TUser& u, std::int64_t id) {
        TFormFields f = {{"scr_id", std::to_string(id)}, {"rate_value", "1"}, {"rate_notes", ""}};
        for (auto& p : identity(u)) f.push_back(p);
        return f;
    };
    const auto snapshot = [&] {
        return cat->Post("/scripts/scr_getlist.php", {{"fltid", "0"}, {"cl_mail", Anna.Mail}}) +
               cat->Post("/scripts/scr_getlist.php", {{"fltid", "0"}, {"cl_mail", Boris.Mail}}) +
               cat->Post("/scripts/sys_getlist.php", {}) +
               cat->Post("/scripts/scr_getrates.php", {{"scr_id", std::to_string(pub)}});
    };
    const std::string notOwner = util::TaggedError("Изменять и удалять можно только свои записи");
    const std::string wrongKey = util::TaggedError(
        "Ключ пользователя не совпадает с ключом владельца этого адреса электронной почты: изменения запрещены");
    const std::string missing = util::TaggedError("Запись #999 не найдена");
    const std::string noRating = util::TaggedAnswer({{{"res_code", "-1"}}});
    const std::string scripts = "/scripts/scr_putscript.php", systems = "/scripts/sys_putdata.php",
                      rates = "/scripts/scr_setrate.php";
    struct Case {
        const char* what;
        std::string path;
        TFormFields fields;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"script update by another user", scripts, scriptFields(Boris, pub, "Чужой"), notOwner},
        {"script delete by another user", scripts, scriptFields(Boris, pub, "", true, 1), notOwner},
        {"script update with another key", scripts, scriptFields(Thief, pub, "Захвачено"), wrongKey},
        {"script delete with another key", scripts, scriptFields(Thief, pub, "", true, 1), wrongKey},
        {"new script with another key", scripts, scriptFields(Thief, -1, "Новое"), wrongKey},
        {"missing script update", scripts, scriptFields(Anna, 999, "Нет"), missing},
        {"missing script delete", scripts, scriptFields(Anna, 999, "", true, 1), missing},
        {"rating with another key", rates, rateBy(Thief, pub), wrongKey},
        {"rating another user's private entry", rates, rateBy(Boris, priv), noRating},
        {"rating a missing entry", rates, rateBy(Boris, 999), noRating},
        {"system update by another user", systems, sys(Boris, 1, 0), notOwner},
        {"system delete by another user", systems, sys(Boris, 1, 1), notOwner},
        {"system update with another key", systems, sys(Thief, 1, 0), wrongKey},
        {"system delete with another key", systems, sys(Thief, 1, 1), wrongKey},
        {"new system with another key", systems, sys(Thief, -1, 0), wrongKey},
        {"missing system update", systems, sys(Anna, 999, 0), missing},
        {"missing system delete", systems, sys(Anna, 999, 1), missing},
    };
    const std::string before = snapshot();
    for (const Case& c : cases) {
        EXPECT_EQ(cat->Post(c.path, c.fields), c.answer) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // The owner's own key passes every check.
    EXPECT_EQ(cat->Post(rates, rateBy(Anna, priv)), util::TaggedAnswer({{{"res_code", "0"}}}));
    EXPECT_EQ(cat->Post(systems, sys(Anna, 1, 1)), util::TaggedAnswer({{{"id_systems", "0"}}}));
}

TEST_P(CatalogSystemsTest, TheSystemListComesInPagesThatTheClientWalksToTheEnd)
{
    // S1..S5 over 12, 9, 11, 10 and 9 numbers: listed S2 S5 S4 S3 S1, S1 and S4 with long texts.
    const int nums[] = {12, 9, 11, 10, 9};
    for (int i = 0; i < 5; ++i) {
        server::TSystemWrite w;
        w.Info.Nums = nums[i];
        w.Info.Olap = 5;
        w.Info.CSize = 1;
        w.Info.Title = "S" + std::to_string(i + 1);
        w.Info.Descr = std::string(nums[i] % 2 == 0 ? 60 : 10, 'd');
        w.Info.AuthorName = Anna.Name;
        w.Info.AuthorMail = Anna.Mail;
        w.Combs = "1 2 3 4 5 6 7 8";
        ASSERT_EQ(server::PutSystem(cat->Storage, w, Anna.Key, cat->Now).State, server::TWriteResult::Status::Done);
    }
    // Two at most, and none after 30 bytes: the page size ends the first, S4's bytes the second.
    server::TCatalogService service(cat->Storage, [&] { return cat->Now.load(); }, {}, 2, 30);
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> pages = {
        {"0", {"S2", "S5"}, "2"}, {"2", {"S4"}, "3"}, {"3", {"S3", "S1"}, ""}};
    for (const auto& [offset, want, next] : pages) {
        const auto got = util::ReadTaggedRows(
            service.Handle("/scripts/sys_getlist.php", util::FormEncode({{"offset", offset}})).Body);
        std::vector<std::string> titles;
        for (const std::string& r : got) titles.push_back(*util::DecodeBase64(util::RowField(r, "title")));
        EXPECT_EQ(titles, want) << "offset " << offset;
        EXPECT_EQ(util::RowField(got.back(), "next_offset"), next) << "offset " << offset;
    }
    const online::TCatalogClient client(
        [&](const std::string& path, const util::TFormFields& fields) {
            return service.Handle("/" + path, util::FormEncode(fields)).Body;
        },
        {Boris.Name, Boris.Mail, Boris.Key, 1049});
    std::vector<std::string> walked;
    for (const auto& s : client.LoadSystemList()) walked.push_back(s.Title);
    EXPECT_EQ(walked, (std::vector<std::string>{"S2", "S5", "S4", "S3", "S1"}));
}

TEST_P(CatalogSystemsTest, BadSystemsAreRefused)
{
    struct Case {
        int nums, olap, csize;
        std::string list, error;
    };
    const std::vector<Case> cases = {
        {8, 5, 2, List9, "Недопустимое значение поля \"nums\""},
        {21, 5, 2, List9, "Недопустимое значение поля \"nums\""},
        {9, 8, 2, List9, "Недопустимое значение поля \"olap\""},
        {9, 5, 3, List9, "Количество комбинаций ( 2 ) отличается от указанного ( 3 )"},
        {9, 5, 1, "1 2 3 4 5 6 7 10", "Строка 1 списка комбинаций системы недопустима"},
        {9, 5, 1, "1 2 3 4 5 6 7 7", "Строка 1 списка комбинаций системы недопустима"},
        {9, 5, 2, List9 + "1 2 3", "Строка 3 списка комбинаций системы недопустима"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error("/scripts/sys_putdata.php", systemFields(Anna, -1, c.nums, c.list, c.csize, c.olap)), c.error)
            << c.list;
    TFormFields broken = systemFields(Anna, -1, 9, List9, 2);
    for (auto& [n, v] : broken)
        if (n == "clist") v = "%%%";
    EXPECT_EQ(error("/scripts/sys_putdata.php", broken), "Список комбинаций системы повреждён");
    EXPECT_TRUE(rows("/scripts/sys_getlist.php", {}).empty());
}

TEST_P(CatalogServerTest, SchemaIsMigratedOnceAndANewerDatabaseIsRefused)
{
    const int newest = static_cast<int>(db.IsPostgres() ? server::PgSchemaMigrations().size()
                                                        : server::SchemaMigrations().size());
    EXPECT_EQ(cat->Storage.SchemaVersion(), newest);
    cat.reset();
    {
        test::LocalCatalog again(db.Location(), {"0.2.0", "http://example.org/kvanta.deb", ""});  // runs no step twice
        EXPECT_EQ(again.Storage.SchemaVersion(), newest);
        const auto r = util::ReadTaggedRows(again.Post("/scripts/app_version.php", {{"appid", "Kvanta_8x20"}}));
        EXPECT_EQ(util::RowField(r.at(0), "app_ver"), "0.2.0");
        EXPECT_EQ(util::RowField(r.at(0), "url"), "http://example.org/kvanta.deb");
    }
    if (db.IsPostgres()) {
        db.ExecutePg("UPDATE kvanta_schema SET version = 99");
    } else {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.Location().c_str(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    EXPECT_THROW(server::OpenCatalogStorage(db.Location()), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Storages, CatalogServerTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Storages, CatalogSystemsTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

TEST(CatalogDatabaseAddress, PostgresAddressesAreRecognisedAndTheirPasswordsKeptOutOfTheLog)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"postgresql://kvanta:s3cret@db.example.org:5432/kvanta", "postgresql://kvanta:***@db.example.org:5432/kvanta"},
        {"postgres://u:p@ss@host/db?sslmode=require", "postgres://u:***@host/db?sslmode=require"},
        {"postgresql://kvanta@db.example.org/kvanta", "postgresql://kvanta@db.example.org/kvanta"},
        {"postgresql://host:5432/db", "postgresql://host:5432/db"},
        {"/var/lib/kvanta/a:b@c.db", "/var/lib/kvanta/a:b@c.db"},
    };
    for (const auto& [db, shown] : cases) EXPECT_EQ(server::DatabaseForLog(db), shown) << db;
    EXPECT_TRUE(server::IsPostgresUrl("postgres://h/d"));
    EXPECT_FALSE(server::IsPostgresUrl("postgresql.db"));
}

// PostgreSQL only: what a shared database server can do to a request.
class PgLinkTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::TestDatabase db{"PostgreSQL", dir};
    void SetUp() override { KV_REQUIRE_DATABASE(db); }
    std::string dbname() const { return db.Location().substr(db.Location().rfind('/') + 1); }
    void cutConnections() const
    {
        test::PgTestServer::Get().Execute(
            "postgres", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + dbname() + "'");
    }
};

TEST_F(PgLinkTest, ABrokenLinkIsRetriedOnceThenTheRequestFailsWithAnErrorRow)
{
    test::LocalCatalog cat(db.Location());
    const TFormFields list = {{"fltid", "0"}};
    cutConnections();  // a restarted database server: the pooled connection is dead
    const std::string empty = util::TaggedAnswer({});
    EXPECT_EQ(cat.Post("/scripts/scr_getlist.php", list), empty);
    test::PgTestServer::Get().Execute("postgres", "ALTER DATABASE " + dbname() + " WITH ALLOW_CONNECTIONS false");
    cutConnections();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cat.Post("/scripts/scr_getlist.php", list), util::TaggedError("Внутренняя ошибка сервера каталога"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    test::PgTestServer::Get().Execute("postgres", "ALTER DATABASE " + dbname() + " WITH ALLOW_CONNECTIONS true");
    EXPECT_EQ(cat.Post("/scripts/scr_getlist.php", list), empty);
}

TEST_F(PgLinkTest, AStatementBlockedPastTheTimeLimitFails)
{
    server::TPgStorage storage(db.Location(), {.PoolSize = 2, .ConnectTimeoutSeconds = 2, .StatementTimeoutMs = 300});
    PGconn* locker = PQconnectdb(db.Location().c_str());
    PQclear(PQexec(locker, "BEGIN"));
    PQclear(PQexec(locker, "LOCK TABLE scripts IN ACCESS EXCLUSIVE MODE"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(storage.ListScripts(server::TScriptFilter::All, "", 0), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    PQfinish(locker);
    EXPECT_TRUE(storage.ListScripts(server::TScriptFilter::All, "", 0).Entries.empty());
}

} // namespace
} // namespace kv
