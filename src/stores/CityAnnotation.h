#pragma once

#include "stores/CompanyModel.h"
#include "stores/MapAnnotation.h"

#include <memory>

// The map marker of a store: its position, its name as the callout's title,
// and the store behind it.
class CityAnnotation : public MapAnnotation
{
public:
    static constexpr const char *kReuseIdentifier = "SFAnnotationIdentifier";

    // initWithLng:andLat: longitude first.
    CityAnnotation(double lng, double lat);
    ~CityAnnotation() override;

    QGeoCoordinate coordinate() const override { return m_coordinate; }
    QString title() const override { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString subtitle() const override { return m_subTitle; }
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle) { m_subTitle = subTitle; }
    std::shared_ptr<CompanyModel> comModel() const { return m_comModel; }
    void setComModel(const std::shared_ptr<CompanyModel> &model) { m_comModel = model; }

private:
    QGeoCoordinate m_coordinate;
    QString m_title;
    QString m_subTitle;
    std::shared_ptr<CompanyModel> m_comModel;
};
