// The System Update screen (setup screen 57): choose a source (the main or
// the secondary update server, or a USB stick), pick a package, read its
// details and start the update. Two hidden corner gestures widen the list
// to non-release and development packages.
//
// The screen lives in three files: setupUpd.cpp (the screen, its drawing,
// knob and touches), setupUpdList.cpp (sources, package list, stick mount,
// details) and setupUpdRun.cpp (the start sequence and the update run).
//
// A package is installed only when its detached OpenPGP signature
// (<name>.sig for <name>.upd, from the same source) verifies with gpgv
// against the unit's own keyring (a site setting) and its details equal
// those checked at Start.
#pragma once

#include "setup/setupScreen.h"
#include "update/updNames.h"
#include "update/zkFtp.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class updProgress;
class zkList;
class zkCombo;
class QTimer;

class setupUpd : public setupScreen {
    Q_OBJECT
public:
    enum id { idSource, idList, idStart, idDetails, idContinue, idCancel, idUsbCancel };

    setupUpd();

    // Package list and details.
    void updateSourceList();
    void updateSourceListUsb();
    void getUpdateDetails();
    int parseFileName(std::string name, std::string* spare, std::string* text);
    void readDetails();
    // One tick of the stick wait.
    void stickTick();

    // The update run.
    void startSequence();
    int updatePrepare();
    int getFile();
    int getFileUsb();
    int verifyPackage();
    int doUpdate();
    void updFail(QString text);
    void cleanMounts();
    void stopScreenSaver();
    void restartScreenSaver();

    int source = 0;
    int showMode = 0;
    int usbState = 0;
    int confirmState = 0;
    int busy = 0;
    QPointer<updProgress> progress;
    std::vector<std::string> fileNames;
    std::string selectedText;
    std::string newVersion = "Unknown";
    std::string currentVersionText;
    std::unique_ptr<zkFtp> ftp;
    std::string ftpHost, ftpUser, ftpPassword;
    QTimer* timer = nullptr;

    int64_t lastTapMs = 0;
    int rightTaps = 0;
    int cornerSequence = 0;
    const QRect topRightArea{QPoint(700, 0), QPoint(799, 99)};
    const QRect topLeftArea{QPoint(0, 0), QPoint(99, 99)};

    zkList& fileList();
    zkCombo& sourceCombo();

    // The package name taken at Start and the details checked then; the
    // run transfers, verifies and installs this name only.
    std::string runName;
    updNames::details runDetails;
    // The details last read by getUpdateDetails().
    updNames::details shownDetails;
    // True while the installer runs: a failure then waits for its end
    // before the panel offers Ok.
    bool installing = false;

    // Where the run works; tests may move the build version file.
    static const char* buildVersionFile;
    static constexpr const char* imgDir = "/tmp/img";
    static constexpr const char* package = "/tmp/img/zk47.upd";
    static constexpr const char* signature = "/tmp/img/zk47.sig";
    static constexpr const char* stickDir = "/tmp/mnt";
    static constexpr const char* installerPath = "/qmx/bin/upd.sh";
    static constexpr int detailsBytes = 32768;

    // Blocking waits of the run (1 s after the download, 5 s before the
    // restart, 200 ms steps of the prompt); tests replace it.
    static void (*sleepMs)(int ms);
    // The clock of the gestures; tests replace it.
    static int64_t (*nowMs)();
    // The last erase percentage shown; kept from one run to the next.
    static int lastErase;

protected:
    void onShown() override;
    void onHidden() override;
    void knobEvent(int delta) override;
    bool pressedFirst(QPoint p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool locked() const { return busy || confirmState == 1; }
    void gestures(QPoint p, bool* done);
    void repaintPanel();
    std::string selectedName() const;
    void extractDetails(const char* data, size_t n);
    bool fetch(const std::string& remote, const std::string& local, const std::string& title);
};
