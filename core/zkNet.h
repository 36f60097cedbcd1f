// Engine link over TCP (interface only, until the link itself lands).
#pragma once

#include <QObject>
#include <string>

class zkNet : public QObject {
public:
    int send(std::string);
};
