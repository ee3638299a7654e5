// Small hand-built trees for the analysis tests: persons with names and
// dates typed as the user types them, families linked both ways.
#pragma once

#include "../model/model_fixture.h"
#include "analysis/results_list.h"
#include "model/family_tree.h"
#include "model/record_text.h"
#include "model/records.h"

#include <initializer_list>
#include <string>
#include <vector>

class AnalysisTree : public ::testing::Test {
protected:
    // sex 1 male, 2 female, 0 not given.
    Person *AddPerson(std::uint8_t sex, const std::string &first, const std::string &surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, first);
        return p;
    }
    // n = 1 birth, 2 baptism, 3 death, 4 burial; an empty date text gives no date.
    void SetEvent(Person *p, int n, const std::string &date, const std::string &place = "") {
        if (date.empty()) p->SetEvent(n, nullptr, place);
        else p->SetEvent(n, MakeDate(context, date).get(), place);
    }
    void SetEvent(Family *f, int n, const std::string &date, const std::string &place = "") {
        if (date.empty()) f->SetEvent(n, nullptr, place);
        else f->SetEvent(n, MakeDate(context, date).get(), place);
    }
    Family *AddFamily(Person *father, Person *mother, std::initializer_list<Person *> children = {}) {
        Family *f = tree.AddFamily();
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        for (Person *c : children) tree.LinkChild(f, c, kAppendPosition);
        return f;
    }
    static std::vector<std::string> Texts(const ResultLines &list) {
        std::vector<std::string> texts;
        for (const ResultLine &line : list.lines) texts.push_back(line.text);
        return texts;
    }

    ModelContext context = EnglishContext();
    FamilyTree tree;
};

#include <pthread.h>

#include <functional>

// Runs work on a thread with a small stack (64 KiB), so that a walk that
// recursed once per generation would overflow where an explicit stack does not.
inline void RunOnSmallStack(const std::function<void()> &work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    auto body = [](void *arg) -> void * {
        (*static_cast<const std::function<void()> *>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()> *>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}
