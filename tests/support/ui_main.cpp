// The main of the screen tests: a QApplication on the offscreen platform, then every test.
#include "platform/ui/form.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A modal form that a test does not drive fails the test at once instead of waiting for a user.
    orv::ui::setModalHandler([](orv::ui::FormWindow& form) {
        ADD_FAILURE() << "unexpected modal form " << form.name().toStdString();
        form.requestClose();
    });
    return RUN_ALL_TESTS();
}
