#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/NSURL.h"
#include "tests/support/TemporaryDeviceRoot.h"

TEST(NSURL, AcceptsURLReferencesAndRejectsEverythingElse) {
    const char* valid[] = {
        "http://example.com",
        "https://user:pw@example.com:443/a/b?c=d#e",
        "http://[::1]:8080/x",
        "http://[2001:db8::192.0.2.1]/",
        "http://[v1.fe]/",
        "mailto:a@b.c",
        "twitter://user?screen_name=x",
        "foo/bar",
        "/path",
        "?q",
        "#top",
        "//host/path",
        "http://host:/path",
        "http://host/%41%7e",
        "a+b-c.d://x",
        "http://host/?a=b?c/d",
    };
    for (const char* string : valid)
        EXPECT_TRUE(NSURL::URLWithString(string)) << string;

    const char* invalid[] = {
        "",
        "http://example.com/a b",
        " http://example.com",
        "http://example.com/\t",
        "http://example.com/caf\xC3\xA9",
        "http://example.com/<x>",
        "http://example.com/\"x\"",
        "http://example.com/{x}",
        "http://example.com/a|b",
        "http://example.com/a\\b",
        "http://example.com/a^b",
        "http://example.com/`x`",
        "http://example.com/%",
        "http://example.com/%4",
        "http://example.com/%zz",
        "1http://example.com",
        "ht_tp://example.com",
        ":nothing",
        "http://host:80a/",
        "http://host:65536/",
        "http://host:1:2/",
        "http://[::1/x",
        "http://::1]/x",
        "http://[::1]x/",
        "http://[1:2:3:4:5:6:7:8:9]/",
        "http://[::1::2]/",
        "http://host/a[1]",
        "http://a@b@c/",
        "http://host/#a#b",
    };
    for (const char* string : invalid)
        EXPECT_FALSE(NSURL::URLWithString(string)) << string;
}

TEST(NSURL, SplitsIntoComponents) {
    auto url =
        NSURL::URLWithString("HTTPS://jo%20e:s%3Ac@Example.com:8443/a%20b/c.tar.gz/?x=1&y=%20#frag/1?");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "HTTPS");
    EXPECT_EQ(url->user(), "jo e");
    EXPECT_EQ(url->password(), "s:c");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a b/c.tar.gz");
    EXPECT_EQ(url->query(), "x=1&y=%20");
    EXPECT_EQ(url->fragment(), "frag/1?");
    EXPECT_EQ(url->lastPathComponent(), "c.tar.gz");
    EXPECT_EQ(url->pathExtension(), "gz");
    EXPECT_EQ(url->absoluteString(),
              "HTTPS://jo%20e:s%3Ac@Example.com:8443/a%20b/c.tar.gz/?x=1&y=%20#frag/1?");

    auto ipv6 = NSURL::URLWithString("http://[::1]:8080/x");
    EXPECT_EQ(ipv6->host(), "::1");
    EXPECT_EQ(ipv6->port(), 8080);
    EXPECT_EQ(ipv6->path(), "/x");

    auto mail = NSURL::URLWithString("mailto:a@b.c");
    EXPECT_EQ(mail->scheme(), "mailto");
    EXPECT_FALSE(mail->host());
    EXPECT_EQ(mail->path(), "a@b.c");

    auto app = NSURL::URLWithString("twitter://user?screen_name=x");
    EXPECT_EQ(app->host(), "user");
    EXPECT_EQ(app->path(), "");
    EXPECT_EQ(app->query(), "screen_name=x");
    EXPECT_FALSE(app->fragment());
    EXPECT_FALSE(app->port());

    auto relative = NSURL::URLWithString("foo/bar.json?");
    EXPECT_FALSE(relative->scheme());
    EXPECT_FALSE(relative->host());
    EXPECT_EQ(relative->path(), "foo/bar.json");
    EXPECT_EQ(relative->query(), "");
    EXPECT_EQ(relative->pathExtension(), "json");

    EXPECT_EQ(NSURL::URLWithString("http://h/")->lastPathComponent(), "/");
    EXPECT_EQ(NSURL::URLWithString("http://h/.profile")->pathExtension(), "");
    EXPECT_EQ(NSURL::URLWithString("http://h/name.")->pathExtension(), "");
    EXPECT_FALSE(NSURL::URLWithString("http://h/")->isFileURL());
    EXPECT_TRUE(NSURL::URLWithString("FILE:///x")->isFileURL());

    EXPECT_TRUE(url->isEqual(NSURL::URLWithString(url->absoluteString())));
    EXPECT_FALSE(url->isEqual(NSURL::URLWithString("https://example.com")));
    EXPECT_FALSE(url->isEqual(nullptr));
}

TEST(NSURL, AppendsAndDeletesPathComponents) {
    auto base = NSURL::URLWithString("https://h.com/api?v=1#f");
    auto appended = base->URLByAppendingPathComponent("credits list.json");
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->absoluteString(), "https://h.com/api/credits%20list.json?v=1#f");
    EXPECT_EQ(appended->path(), "/api/credits list.json");
    EXPECT_EQ(appended->lastPathComponent(), "credits list.json");

    EXPECT_EQ(NSURL::URLWithString("https://h.com/api/")->URLByAppendingPathComponent("x")->absoluteString(),
              "https://h.com/api/x");
    EXPECT_EQ(NSURL::URLWithString("https://h.com")->URLByAppendingPathComponent("x")->absoluteString(),
              "https://h.com/x");
    EXPECT_EQ(NSURL::URLWithString("https://h.com/a")->URLByAppendingPathComponent("/b")->absoluteString(),
              "https://h.com/a/b");
    // Characters that would end the path or start an escape are escaped, not interpreted.
    EXPECT_EQ(
        NSURL::URLWithString("https://h.com/a")->URLByAppendingPathComponent("100%?#")->absoluteString(),
        "https://h.com/a/100%25%3F%23");
    // A relative reference must not turn into a scheme.
    auto relative = NSURL::URLWithString("?q")->URLByAppendingPathComponent("a:b");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->scheme());
    EXPECT_EQ(relative->lastPathComponent(), "a:b");

    auto deleted = appended->URLByDeletingLastPathComponent();
    EXPECT_EQ(deleted->absoluteString(), "https://h.com/api/?v=1#f");
    EXPECT_EQ(deleted->path(), "/api");
    EXPECT_EQ(deleted->URLByDeletingLastPathComponent()->absoluteString(), "https://h.com/?v=1#f");
    EXPECT_EQ(NSURL::URLWithString("https://h.com/")->URLByDeletingLastPathComponent()->path(), "/");
    EXPECT_EQ(NSURL::URLWithString("https://h.com")->URLByDeletingLastPathComponent()->absoluteString(),
              "https://h.com/");
    EXPECT_EQ(NSURL::URLWithString("file")->URLByDeletingLastPathComponent()->absoluteString(), "./");
}

TEST(NSURL, FileURLsEncodeThePathAndMarkFolders) {
    TemporaryDeviceRoot root;
    root.writeFile("/var/mobile/My Folder/notes 100%.txt", "x");

    auto file = NSURL::fileURLWithPath("/var/mobile/My Folder/notes 100%.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->absoluteString(), "file:///var/mobile/My%20Folder/notes%20100%25.txt");
    EXPECT_TRUE(file->isFileURL());
    EXPECT_FALSE(file->host());
    EXPECT_EQ(file->path(), "/var/mobile/My Folder/notes 100%.txt");
    EXPECT_EQ(file->pathExtension(), "txt");

    auto folder = NSURL::fileURLWithPath("/var/mobile/My Folder");
    EXPECT_EQ(folder->absoluteString(), "file:///var/mobile/My%20Folder/");
    EXPECT_EQ(folder->path(), "/var/mobile/My Folder");
    EXPECT_TRUE(
        folder->isEqual(NSURL::fileURLWithPath("/var/mobile")->URLByAppendingPathComponent("My Folder")));
    EXPECT_TRUE(file->URLByDeletingLastPathComponent()->isEqual(folder));

    EXPECT_EQ(NSURL::fileURLWithPath("relative/é?#")->absoluteString(), "file:///relative/%C3%A9%3F%23");
    EXPECT_EQ(NSURL::fileURLWithPath("relative/é?#")->path(), "/relative/é?#");
}
