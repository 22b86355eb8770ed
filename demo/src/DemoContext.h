#pragma once

#include "DemoConfig.h"
#include "DemoData.h"
#include "DemoStore.h"
#include "SignatureCheck.h"

#include <memory>

class DemoRequest;
class TileRenderer;

// Everything a route handler may use: the options, the sample data, the SQLite state,
// the signature check and the map tile drawing. One per server.
class DemoContext
{
public:
    // Data file of the enterprise profile (the "value" of m=business&a=intro).
    static constexpr const char *kEnterpriseFile = "enterprise.json";

    explicit DemoContext(const DemoConfig &config);
    ~DemoContext();

    const DemoConfig &config() const { return m_config; }
    DemoData &data() { return m_data; }
    DemoStore &store() { return m_store; }
    const SignatureCheck &signature() const { return m_signature; }
    // Made on first use.
    TileRenderer &tiles();

    // The enterprise the sample data describes ("vanta_id" of the profile).
    QString enterpriseId();
    // True when the text names that enterprise ("1024", " 1024 ").
    bool isEnterprise(const QString &vantaId);
    // The enterprise identifier of a content request, under either of the keys the
    // catalogue uses ("vantaid" or "vanta_id").
    QString vantaIdOf(const DemoRequest &request) const;

private:
    DemoConfig m_config;
    DemoData m_data;
    DemoStore m_store;
    SignatureCheck m_signature;
    std::unique_ptr<TileRenderer> m_tiles;
};
