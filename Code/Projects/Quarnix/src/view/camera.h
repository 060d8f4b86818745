// camera -- the eye in the cockpit, its lens, and the world, view and projection transforms.
//
// g_WorldViewProjection is always the product g_WorldMatrix * g_ViewMatrix * g_ProjectionMatrix
// (row vectors: world first); every setter recomputes it.
#pragma once

#include "matrix.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
struct SCamera
{
    Vector m_Location;                 // eye position
    Vector m_Orientation;              // x pitch, y roll, z yaw in radians
    float  m_NearClip = 0.001f;        // nothing nearer than this is drawn
    float  m_FarClip = 100.0f;         // feeds the projection only; nothing is clipped against it
    float  m_FieldOfView = 50.0f;      // vertical, in degrees
    float  m_AspectRatio = 3.2f;       // 80 columns over 25 rows: a character cell counts as square

    Matrix GetViewMatrix() const;        // world to view space from the pose
    Matrix GetProjectionMatrix() const;  // the perspective lens
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern SCamera g_Camera;               // in the cockpit: takes the player's pose every drawn frame
extern Matrix  g_WorldMatrix;          // entity space to world space of the entity being drawn
extern Matrix  g_ViewMatrix;           // world space to view space
extern Matrix  g_ProjectionMatrix;     // view space to clip space
extern Matrix  g_WorldViewProjection;  // the product of the three

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// Installs the world matrix, refreshes the product.
void SetWorldMatrix(const Matrix& World);
// Installs the view matrix, refreshes the product.
void SetViewMatrix(const Matrix& View);
// Installs the projection matrix, refreshes the product.
void SetProjectionMatrix(const Matrix& Projection);
// Per frame: the camera takes the player's pose.
void FollowCockpit();
// Per frame: the camera's view, then its projection.
void SetCameraMatrices();
